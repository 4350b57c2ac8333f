// The reference engine's EngineState.cpp, compiled into its own namespace.
#include "ReferencePrelude.h"

namespace janggi_reference {
#include "engine_reference/EngineState.cpp"
}  // namespace janggi_reference
