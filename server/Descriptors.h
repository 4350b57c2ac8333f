// The process's file-descriptor limit as the service sees it: each connection
// holds one descriptor, so the connection limit must fit under the
// descriptor limit, with some left for the process's own files and threads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace janggi::server {

// Descriptors kept out of the connection budget: the process's own files,
// the event loop, the spare descriptor and the connections being refused.
inline constexpr std::size_t kReservedDescriptors = 128;

// Raises the soft limit towards `wanted` descriptors as far as the hard limit
// allows (never lowers it); returns the soft limit in force afterwards, or 0
// when it cannot be read.
std::uint64_t raiseDescriptorLimit(std::uint64_t wanted);

// The connections `limit` descriptors can carry: at most `wanted`, and never
// fewer than one.
std::size_t connectionsForDescriptors(std::size_t wanted, std::uint64_t limit);

}  // namespace janggi::server
