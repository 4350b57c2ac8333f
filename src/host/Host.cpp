/*
 * Keeps the current host in one atomic pointer, with a do-nothing fallback for null.
 */
#include "host/Host.h"

#include <atomic>

namespace janggi::host {
namespace {

std::atomic<Host*>& installed() {
    static std::atomic<Host*> current{nullptr};
    return current;
}

}  // namespace

Host& Host::getInstance() {
    static NullHost nullHost;
    // Pairs with the release in install, so the host's set-up is visible here.
    Host* current = installed().load(std::memory_order_acquire);
    return current != nullptr ? *current : nullHost;
}

Host* Host::install(Host* host) { return installed().exchange(host, std::memory_order_acq_rel); }

}  // namespace janggi::host
