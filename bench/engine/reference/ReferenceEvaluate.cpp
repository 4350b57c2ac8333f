// The reference engine's Evaluate.cpp, compiled into its own namespace.
#include "ReferencePrelude.h"

namespace janggi_reference {
#include "engine_reference/Evaluate.cpp"
}  // namespace janggi_reference
