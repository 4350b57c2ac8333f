/*
 * Turns relay messages and room listings into byte strings and back. A relay message has a common
 * head (version, kind, names, ticket, request and sequence) followed by a body that depends on the
 * kind. Encoder and decoder must handle the same fields in the same order, as nothing in the bytes
 * names them. The decoders give back a value only when the input was read without error and to its
 * last byte.
 */
#include "server/cluster/RelayMessage.h"

#include "messaging/wire/ByteCodec.h"

namespace janggi::server::cluster {
namespace {

// Stands first in a message, and decodeRelay() refuses any other value. Change it together with
// the layout, so that nodes with different layouts refuse each other's messages instead of
// misreading them.
constexpr std::uint8_t kRelayVersion = 2;
constexpr std::size_t kMaxName = 64;
// Ids of nodes and instances, room names and texts of a player all fit this.
constexpr std::size_t kMaxText = 256;

// A view, not a copy: the string must outlive the reader built on it.
std::span<const std::uint8_t> asBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string asString(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }

}  // namespace

std::string encodeRelay(const RelayMessage& m) {
    wire::ByteWriter w;
    w.u8(kRelayVersion);
    w.u8(static_cast<std::uint8_t>(m.kind));
    w.str(m.fromNode);
    w.str(m.fromInstance);
    w.str(m.toInstance);
    // 64-bit numbers travel as two 32-bit halves, high half first: 0x0102030405060708 is written
    // as 0x01020304, then 0x05060708.
    w.u32(static_cast<std::uint32_t>(m.ticket >> 32));
    w.u32(static_cast<std::uint32_t>(m.ticket));
    w.u32(m.requestId);
    w.u32(static_cast<std::uint32_t>(m.sequence >> 32));
    w.u32(static_cast<std::uint32_t>(m.sequence));
    switch (m.kind) {
        case RelayKind::Join:
            w.u8(static_cast<std::uint8_t>(m.op));
            w.str(m.room);
            w.str(m.playerName);
            w.str(m.appVersion);
            w.str(m.region);
            break;
        case RelayKind::Event:
            w.boolean(m.event.reliable);
            w.u8(m.event.code);
            w.u8(m.event.receiverGroup);
            w.blob(m.event.content);
            break;
        case RelayKind::Leave:
        case RelayKind::Sync:
            break;
        case RelayKind::ToPlayer:
            w.blob(m.frame);
            break;
    }
    return asString(w.take());
}

std::optional<RelayMessage> decodeRelay(std::span<const std::uint8_t> bytes) {
    wire::ByteReader r(bytes);
    if (r.u8() != kRelayVersion) return std::nullopt;
    RelayMessage m;
    const std::uint8_t kind = r.u8();
    // Checked before the cast, so that m.kind holds one of the declared kinds. A new kind needs
    // this limit raised as well as a case in both switches.
    if (kind < 1 || kind > 5) return std::nullopt;
    m.kind = static_cast<RelayKind>(kind);
    m.fromNode = r.str(kMaxText);
    m.fromInstance = r.str(kMaxText);
    m.toInstance = r.str(kMaxText);
    // The high half is read in its own statement because C++ does not fix the order in which the
    // operands of | are evaluated.
    const std::uint64_t high = r.u32();
    m.ticket = (high << 32) | r.u32();
    m.requestId = r.u32();
    const std::uint64_t sequenceHigh = r.u32();
    m.sequence = (sequenceHigh << 32) | r.u32();
    switch (m.kind) {
        case RelayKind::Join: {
            const std::uint8_t op = r.u8();
            if (op < 1 || op > 3) return std::nullopt;
            m.op = static_cast<wire::RoomOp>(op);
            m.room = r.str(kMaxName);
            m.playerName = r.str(kMaxName);
            m.appVersion = r.str(kMaxName);
            m.region = r.str(kMaxName);
            break;
        }
        case RelayKind::Event:
            m.event.reliable = r.boolean();
            m.event.code = r.u8();
            m.event.receiverGroup = r.u8();
            m.event.content = r.blob(wire::kMaxEventBytes);
            break;
        case RelayKind::Leave:
        case RelayKind::Sync:
            break;
        case RelayKind::ToPlayer:
            // A frame may be larger than the content of one event, so its limit lies 4096 bytes
            // above that.
            m.frame = r.blob(wire::kMaxEventBytes + 4096);
            break;
    }
    // Read errors in the fields above are caught here, before m is handed out. Leftover bytes are
    // refused too.
    if (!r.ok() || !r.atEnd()) return std::nullopt;
    return m;
}

// Each slot is a flag, followed by the number if there is one. No count is written, so both sides
// must agree on the size of LobbyValues.
std::string encodeLobbyValues(const LobbyValues& values) {
    wire::ByteWriter w;
    for (const auto& v : values) {
        w.boolean(v.has_value());
        if (v) w.i64(*v);
    }
    return asString(w.take());
}

std::optional<LobbyValues> decodeLobbyValues(const std::string& text) {
    wire::ByteReader r(asBytes(text));
    LobbyValues values;
    for (auto& v : values) {
        if (r.boolean()) v = r.i64();
    }
    if (!r.ok() || !r.atEnd()) return std::nullopt;
    return values;
}

// A count comes first, then for each property its key, a tag and the value: tag 1 for an integer,
// 2 for a string.
std::string encodeProperties(const wire::Properties& properties) {
    wire::ByteWriter w;
    w.u8(static_cast<std::uint8_t>(properties.size()));
    for (const auto& [key, value] : properties) {
        w.str(key);
        if (const auto* i = std::get_if<std::int64_t>(&value)) {
            w.u8(1);
            w.i64(*i);
        } else {
            w.u8(2);
            w.str(std::get<std::string>(value));
        }
    }
    return asString(w.take());
}

std::optional<wire::Properties> decodeProperties(const std::string& text) {
    wire::ByteReader r(asBytes(text));
    wire::Properties out;
    const std::size_t count = r.u8();
    if (count > wire::kMaxProperties) return std::nullopt;
    // Stops at the first failed read instead of running through the remaining count; the check
    // after the loop then refuses the text.
    for (std::size_t i = 0; i < count && r.ok(); ++i) {
        std::string key = r.str(wire::kMaxPropertyKeyLength);
        const std::uint8_t tag = r.u8();
        if (tag == 1) {
            out[key] = r.i64();
        } else if (tag == 2) {
            out[key] = r.str(256);
        } else {
            return std::nullopt;
        }
    }
    if (!r.ok() || !r.atEnd()) return std::nullopt;
    return out;
}

}  // namespace janggi::server::cluster
