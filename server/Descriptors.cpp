/*
 * Fits the number of connections to the process's descriptor limit: one function raises the soft
 * limit and reports the result, which the other takes as `limit`.
 */
#include "server/Descriptors.h"

#include <sys/resource.h>

#include <algorithm>

namespace janggi::server {

std::uint64_t raiseDescriptorLimit(std::uint64_t wanted) {
    rlimit lim{};
    if (::getrlimit(RLIMIT_NOFILE, &lim) != 0) return 0;
    if (lim.rlim_cur != RLIM_INFINITY && lim.rlim_cur < wanted) {
        rlimit raised = lim;
        raised.rlim_cur =
            lim.rlim_max == RLIM_INFINITY ? wanted : std::min<rlim_t>(lim.rlim_max, wanted);
        // If the call fails, `lim` keeps the values read first, which are still in force.
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) lim = raised;
    }
    return lim.rlim_cur == RLIM_INFINITY ? UINT64_MAX : static_cast<std::uint64_t>(lim.rlim_cur);
}

std::size_t connectionsForDescriptors(std::size_t wanted, std::uint64_t limit) {
    // Unreadable (0) or unlimited: nothing to cut by.
    if (limit == 0 || limit == UINT64_MAX) return wanted;
    // A limit of 1024 leaves 896; 129 or less gives 1, which also avoids unsigned wrap-around.
    const std::uint64_t usable =
        limit > kReservedDescriptors + 1 ? limit - kReservedDescriptors : 1;
    return static_cast<std::size_t>(std::min<std::uint64_t>(wanted, usable));
}

}  // namespace janggi::server
