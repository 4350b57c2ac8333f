// The reference engine's MoveGen.cpp, compiled into its own namespace.
#include "ReferencePrelude.h"

namespace janggi_reference {
#include "engine_reference/MoveGen.cpp"
}  // namespace janggi_reference
