// The reference engine's Evaluate.cpp, compiled into its own namespace.
#include "bench/engine/reference/ReferencePrelude.h"

namespace janggi_reference {
#include "bench/engine/reference/engine_reference/Evaluate.cpp"
}  // namespace janggi_reference
