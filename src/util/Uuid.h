// Time-based UUIDs in the RFC 4122 text form, used once at the first launch to
// name the installation. No state kept between calls; main thread.
#pragma once

#include <cstdint>

// Writes a 36-character UUID and a terminating zero into buffer, which must
// hold at least 37 bytes. A null buffer is ignored.
void M_Create_UUID(char* buffer);

namespace vkutils {

// The same UUID made from given inputs, so the layout can be checked: `now100ns`
// is the time in 100-nanosecond steps since 1582-10-15, `nodeSeed` and
// `clockSeed` seed the node bytes and the clock sequence.
void makeUuidText(char* buffer, std::uint64_t now100ns, std::uint32_t nodeSeed,
                  std::uint32_t clockSeed);

}  // namespace vkutils
