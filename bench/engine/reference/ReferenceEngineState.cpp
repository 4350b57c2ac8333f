// The reference engine's EngineState.cpp, compiled into its own namespace.
#include "bench/engine/reference/ReferencePrelude.h"

namespace janggi_reference {
#include "bench/engine/reference/engine_reference/EngineState.cpp"
}  // namespace janggi_reference
