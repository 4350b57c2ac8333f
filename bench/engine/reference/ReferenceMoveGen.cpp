// The reference engine's MoveGen.cpp, compiled into its own namespace.
#include "bench/engine/reference/ReferencePrelude.h"

namespace janggi_reference {
#include "bench/engine/reference/engine_reference/MoveGen.cpp"
}  // namespace janggi_reference
