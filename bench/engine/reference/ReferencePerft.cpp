// The reference engine's Perft.cpp, compiled into its own namespace.
#include "bench/engine/reference/ReferencePrelude.h"

namespace janggi_reference {
#include "bench/engine/reference/engine_reference/Perft.cpp"
}  // namespace janggi_reference
