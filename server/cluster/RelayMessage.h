// What nodes of a cluster say to each other over Redis publish/subscribe,
// one message per publish on the receiving node's channel. A player is known
// to the node that holds its room by a ticket: the number its own node gave
// this one stay in a room, unique for that node's lifetime. Plain values and
// bounds-checked codecs; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "messaging/wire/Frame.h"
#include "server/LobbyFilter.h"

namespace janggi::server::cluster {

enum class RelayKind : std::uint8_t {
    Join = 1,      // to the room's node: seat this player in the room it claimed
    Event = 2,     // to the room's node: the player raised an event
    Leave = 3,     // to the room's node: the player left (or its connection ended)
    ToPlayer = 4,  // to the player's node: a frame for its connection
    // After Redis came back: the sequence number of the last message the
    // sender published to the receiver's instance; requestId kSyncAsks asks
    // for the receiver's own in return, kSyncEnded says the sender found a
    // gap and ended the rooms the two share.
    Sync = 5,
};
inline constexpr std::uint32_t kSyncAsks = 1;
inline constexpr std::uint32_t kSyncEnded = 2;

struct RelayMessage {
    RelayKind kind = RelayKind::Join;
    std::string fromNode;
    std::string fromInstance;
    // The instance the message is meant for; a restarted node ignores what was
    // meant for the one before it.
    std::string toInstance;
    std::uint64_t ticket = 0;
    std::uint32_t requestId = 0;
    // Counts the messages from the sender's instance to the receiver's, from
    // 1, so that a message lost while Redis was away shows as a gap.
    std::uint64_t sequence = 0;

    // Join
    wire::RoomOp op = wire::RoomOp::JoinRandom;
    std::string room;
    std::string playerName;
    std::string appVersion;
    std::string region;
    // Event
    wire::RaiseEvent event;
    // ToPlayer: one encoded server frame
    std::vector<std::uint8_t> frame;
};

std::string encodeRelay(const RelayMessage& message);
std::optional<RelayMessage> decodeRelay(std::span<const std::uint8_t> bytes);

// The listing of a room in the shared directory: its lobby values and
// properties, for random joins evaluated by the node that searches.
std::string encodeLobbyValues(const LobbyValues& values);
std::optional<LobbyValues> decodeLobbyValues(const std::string& text);
std::string encodeProperties(const wire::Properties& properties);
std::optional<wire::Properties> decodeProperties(const std::string& text);

}  // namespace janggi::server::cluster
