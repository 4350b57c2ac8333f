// The reference engine's Fen.cpp, compiled into its own namespace.
#include "bench/engine/reference/ReferencePrelude.h"

namespace janggi_reference {
#include "bench/engine/reference/engine_reference/Fen.cpp"
}  // namespace janggi_reference
