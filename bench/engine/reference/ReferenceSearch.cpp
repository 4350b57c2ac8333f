// The reference engine's Search.cpp, compiled into its own namespace.
#include "bench/engine/reference/ReferencePrelude.h"

namespace janggi_reference {
#include "bench/engine/reference/engine_reference/Search.cpp"
}  // namespace janggi_reference
