// The reference engine's Perft.cpp, compiled into its own namespace.
#include "ReferencePrelude.h"

namespace janggi_reference {
#include "engine_reference/Perft.cpp"
}  // namespace janggi_reference
