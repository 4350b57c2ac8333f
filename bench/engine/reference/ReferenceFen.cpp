// The reference engine's Fen.cpp, compiled into its own namespace.
#include "ReferencePrelude.h"

namespace janggi_reference {
#include "engine_reference/Fen.cpp"
}  // namespace janggi_reference
