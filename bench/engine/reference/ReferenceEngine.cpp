// The reference engine's Engine.cpp, compiled into its own namespace.
#include "bench/engine/reference/ReferencePrelude.h"

namespace janggi_reference {
#include "bench/engine/reference/engine_reference/Engine.cpp"
}  // namespace janggi_reference
