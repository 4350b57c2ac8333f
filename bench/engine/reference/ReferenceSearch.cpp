// The reference engine's Search.cpp, compiled into its own namespace.
#include "ReferencePrelude.h"

namespace janggi_reference {
#include "engine_reference/Search.cpp"
}  // namespace janggi_reference
