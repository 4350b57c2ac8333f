// The reference engine's Engine.cpp, compiled into its own namespace.
#include "ReferencePrelude.h"

namespace janggi_reference {
#include "engine_reference/Engine.cpp"
}  // namespace janggi_reference
