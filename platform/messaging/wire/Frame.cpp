// [SECTION] Field helpers
// [SECTION] Bodies: one put/get pair per message
// [SECTION] Frame encode/decode
#include "messaging/wire/Frame.h"

#include "messaging/wire/ByteCodec.h"

#include <iterator>

namespace janggi::wire {
namespace {

// ---- [SECTION] Field helpers ----

// Encoding checks every bounded field once, so a frame we send always decodes.
struct Limits {
    // Once false it stays false. The put functions do not stop on a broken limit; they write on,
    // and encodeFrame throws the bytes away at the end.
    bool ok = true;
    void text(const std::string& s, std::size_t max) { ok = ok && s.size() <= max; }
    void count(std::size_t n, std::size_t max) { ok = ok && n <= max; }
};

// These values are on the wire, apart from the order of the variant's alternatives, so reordering
// PropertyValue does not change the format but renumbering a tag does.
enum PropertyTag : std::uint8_t { kTagInt = 1, kTagText = 2 };

// Layout: a one-byte count, then for each entry the key, a tag and the value. The count is checked
// before it is narrowed to a byte; when it is too large the narrowed value does no harm, because
// the frame is dropped. getProperties must read in the same order.
void putProperties(ByteWriter& w, Limits& lim, const Properties& props) {
    lim.count(props.size(), kMaxProperties);
    w.u8(static_cast<std::uint8_t>(props.size()));
    for (const auto& [key, value] : props) {
        lim.text(key, kMaxPropertyKeyLength);
        w.str(key);
        if (const auto* i = std::get_if<std::int64_t>(&value)) {
            w.u8(kTagInt);
            w.i64(*i);
        } else {
            const auto& s = std::get<std::string>(value);
            lim.text(s, kMaxTextLength);
            w.u8(kTagText);
            w.str(s);
        }
    }
}

// Any failure leaves a partly filled map and the reader's failed flag; the map is usable only once
// the caller has seen ok(), which decodeBody checks.
Properties getProperties(ByteReader& r) {
    Properties props;
    const std::size_t n = r.u8();
    if (n > kMaxProperties) {
        r.fail();
        return props;
    }
    // Testing r.ok() on each round ends the loop at the first bad entry instead of adding empty
    // ones up to n.
    for (std::size_t i = 0; i < n && r.ok(); ++i) {
        std::string key = r.str(kMaxPropertyKeyLength);
        const std::uint8_t tag = r.u8();
        PropertyValue value;
        if (tag == kTagInt) {
            value = r.i64();
        } else if (tag == kTagText) {
            value = r.str(kMaxTextLength);
        } else {
            r.fail();
        }
        // A repeated key would make two encodings of one map; refuse it.
        if (!props.emplace(std::move(key), std::move(value)).second) r.fail();
    }
    return props;
}

// Shares its two limits with getStrings by argument, not by type, so both calls for one field must
// pass the same pair or a frame that encodes may not decode.
void putStrings(ByteWriter& w, Limits& lim, const std::vector<std::string>& v, std::size_t maxCount,
                std::size_t maxLength) {
    lim.count(v.size(), maxCount);
    w.u8(static_cast<std::uint8_t>(v.size()));
    for (const auto& s : v) {
        lim.text(s, maxLength);
        w.str(s);
    }
}

// Keeps order and duplicates, unlike the property map. A count over maxCount fails before any
// string is read.
std::vector<std::string> getStrings(ByteReader& r, std::size_t maxCount, std::size_t maxLength) {
    std::vector<std::string> v;
    const std::size_t n = r.u8();
    if (n > maxCount) {
        r.fail();
        return v;
    }
    for (std::size_t i = 0; i < n && r.ok(); ++i) v.push_back(r.str(maxLength));
    return v;
}

// Has no length or tag of its own, so lists of players rely on getPlayer consuming exactly these
// two fields.
void putPlayer(ByteWriter& w, Limits& lim, const PlayerInfo& p) {
    w.i32(p.number);
    lim.text(p.name, kMaxNameLength);
    w.str(p.name);
}

PlayerInfo getPlayer(ByteReader& r) {
    PlayerInfo p;
    p.number = r.i32();
    p.name = r.str(kMaxNameLength);
    return p;
}

// ---- [SECTION] Bodies: one put/get pair per message ----

void put(ByteWriter& w, Limits& lim, const Hello& m) {
    // This version is a field of the message, separate from the header byte that encodeFrame
    // writes. Decoding hands it on unchecked, while the header byte must match kProtocolVersion.
    // The order of the writes below is the wire layout and has to mirror get; the order of the
    // limit checks does not matter.
    w.u8(m.protocolVersion);
    lim.text(m.appId, kMaxNameLength);
    lim.text(m.appVersion, kMaxNameLength);
    lim.text(m.userId, kMaxNameLength);
    lim.text(m.userName, kMaxNameLength);
    w.str(m.appId);
    w.str(m.appVersion);
    w.str(m.userId);
    w.str(m.userName);
}
void get(ByteReader& r, Hello& m) {
    m.protocolVersion = r.u8();
    m.appId = r.str(kMaxNameLength);
    m.appVersion = r.str(kMaxNameLength);
    m.userId = r.str(kMaxNameLength);
    m.userName = r.str(kMaxNameLength);
}

void put(ByteWriter& w, Limits& lim, const SelectRegion& m) {
    lim.text(m.region, kMaxNameLength);
    w.str(m.region);
}
void get(ByteReader& r, SelectRegion& m) { m.region = r.str(kMaxNameLength); }

// Mode and lobby type travel as plain bytes and decode without a range check, so whoever uses them
// must deal with values outside the known ones.
void put(ByteWriter& w, Limits& lim, const JoinRandom& m) {
    putProperties(w, lim, m.expectedProperties);
    w.u8(m.maxPlayers);
    w.u8(m.matchmakingMode);
    lim.text(m.lobbyName, kMaxNameLength);
    w.str(m.lobbyName);
    w.u8(m.lobbyType);
    lim.text(m.sqlFilter, kMaxFilterLength);
    w.str(m.sqlFilter);
}
void get(ByteReader& r, JoinRandom& m) {
    m.expectedProperties = getProperties(r);
    m.maxPlayers = r.u8();
    m.matchmakingMode = r.u8();
    m.lobbyName = r.str(kMaxNameLength);
    m.lobbyType = r.u8();
    m.sqlFilter = r.str(kMaxFilterLength);
}

void put(ByteWriter& w, Limits& lim, const CreateRoom& m) {
    lim.text(m.name, kMaxNameLength);
    w.str(m.name);
    w.boolean(m.isVisible);
    w.boolean(m.isOpen);
    w.u8(m.maxPlayers);
    putProperties(w, lim, m.properties);
    // The listed names are held to the property limits, since they share the key length and the
    // count of the map. Whether a listed name exists in m.properties is not checked here.
    putStrings(w, lim, m.propsListedInLobby, kMaxProperties, kMaxPropertyKeyLength);
    lim.text(m.lobbyName, kMaxNameLength);
    w.str(m.lobbyName);
    w.u8(m.lobbyType);
    w.i32(m.emptyRoomTtlMs);
}
void get(ByteReader& r, CreateRoom& m) {
    m.name = r.str(kMaxNameLength);
    m.isVisible = r.boolean();
    m.isOpen = r.boolean();
    m.maxPlayers = r.u8();
    m.properties = getProperties(r);
    m.propsListedInLobby = getStrings(r, kMaxProperties, kMaxPropertyKeyLength);
    m.lobbyName = r.str(kMaxNameLength);
    m.lobbyType = r.u8();
    m.emptyRoomTtlMs = r.i32();
}

// The two bodies follow each other with no separator. That works because every field has a fixed
// size or carries its own length, so the join part ends exactly where the create part begins. A
// field added to either message changes this one as well.
void put(ByteWriter& w, Limits& lim, const JoinRandomOrCreate& m) {
    put(w, lim, m.join);
    put(w, lim, m.create);
}
void get(ByteReader& r, JoinRandomOrCreate& m) {
    get(r, m.join);
    get(r, m.create);
}

// An empty body: the frame is the six header bytes alone, and decodeBody refuses anything after
// them.
void put(ByteWriter&, Limits&, const LeaveRoom&) {}
void get(ByteReader&, LeaveRoom&) {}

void put(ByteWriter& w, Limits& lim, const RaiseEvent& m) {
    w.boolean(m.reliable);
    w.u8(m.code);
    w.u8(m.receiverGroup);
    // The limit covers the content alone; the three bytes before it and the four-byte length
    // prefix come on top.
    lim.count(m.content.size(), kMaxEventBytes);
    w.blob(m.content);
}
void get(ByteReader& r, RaiseEvent& m) {
    m.reliable = r.boolean();
    m.code = r.u8();
    m.receiverGroup = r.u8();
    m.content = r.blob(kMaxEventBytes);
}

void put(ByteWriter& w, Limits&, const Ping& m) { w.i64(m.clientTime); }
void get(ByteReader& r, Ping& m) { m.clientTime = r.i64(); }

void put(ByteWriter& w, Limits& lim, const Welcome& m) {
    putStrings(w, lim, m.regions, kMaxRegions, kMaxNameLength);
}
void get(ByteReader& r, Welcome& m) { m.regions = getStrings(r, kMaxRegions, kMaxNameLength); }

void put(ByteWriter& w, Limits& lim, const Connected& m) {
    lim.text(m.region, kMaxNameLength);
    w.str(m.region);
}
void get(ByteReader& r, Connected& m) { m.region = r.str(kMaxNameLength); }

// The room is written whatever m.code says, so a refusal carries the same fields as a success and
// the reader needs no branch. New fields must be added at the same place in get.
void put(ByteWriter& w, Limits& lim, const RoomResult& m) {
    w.u8(static_cast<std::uint8_t>(m.op));
    w.i32(m.code);
    lim.text(m.message, kMaxTextLength);
    w.str(m.message);
    w.i32(m.localNumber);
    const RoomState& room = m.room;
    lim.text(room.name, kMaxNameLength);
    w.str(room.name);
    w.u8(room.maxPlayers);
    w.boolean(room.isOpen);
    w.boolean(room.isVisible);
    w.i32(room.masterNumber);
    putProperties(w, lim, room.properties);
    lim.count(room.players.size(), kMaxPlayersListed);
    w.u8(static_cast<std::uint8_t>(room.players.size()));
    for (const auto& p : room.players) putPlayer(w, lim, p);
}
void get(ByteReader& r, RoomResult& m) {
    const std::uint8_t op = r.u8();
    // Checked on the raw byte before the cast, so no RoomOp outside 1 to 3 leaves the decoder.
    // Reading continues after fail() because later reads only return zero or empty, and decodeBody
    // then drops the message.
    if (op < 1 || op > 3) r.fail();
    m.op = static_cast<RoomOp>(op);
    m.code = r.i32();
    m.message = r.str(kMaxTextLength);
    m.localNumber = r.i32();
    RoomState& room = m.room;
    room.name = r.str(kMaxNameLength);
    room.maxPlayers = r.u8();
    room.isOpen = r.boolean();
    room.isVisible = r.boolean();
    room.masterNumber = r.i32();
    room.properties = getProperties(r);
    const std::size_t n = r.u8();
    // The one-byte count allows at most 255 rounds, and r.ok() stops the loop as soon as the bytes
    // run out.
    for (std::size_t i = 0; i < n && r.ok(); ++i) room.players.push_back(getPlayer(r));
}

void put(ByteWriter& w, Limits&, const LeaveResult& m) { w.i32(m.code); }
void get(ByteReader& r, LeaveResult& m) { m.code = r.i32(); }

// The numbers are a counted list between the joining player and the master number, so masterNumber
// has no fixed offset and can only be read after the list.
void put(ByteWriter& w, Limits& lim, const PlayerJoined& m) {
    putPlayer(w, lim, m.player);
    lim.count(m.playerNumbers.size(), kMaxPlayersListed);
    w.u8(static_cast<std::uint8_t>(m.playerNumbers.size()));
    for (std::int32_t n : m.playerNumbers) w.i32(n);
    w.i32(m.masterNumber);
}
void get(ByteReader& r, PlayerJoined& m) {
    m.player = getPlayer(r);
    const std::size_t n = r.u8();
    for (std::size_t i = 0; i < n && r.ok(); ++i) m.playerNumbers.push_back(r.i32());
    m.masterNumber = r.i32();
}

void put(ByteWriter& w, Limits&, const PlayerLeft& m) {
    w.i32(m.number);
    w.i32(m.masterNumber);
}
void get(ByteReader& r, PlayerLeft& m) {
    m.number = r.i32();
    m.masterNumber = r.i32();
}

// Differs from RaiseEvent: it starts with the sender's number and carries neither the reliable
// flag nor the receiver group.
void put(ByteWriter& w, Limits& lim, const Event& m) {
    w.i32(m.sender);
    w.u8(m.code);
    lim.count(m.content.size(), kMaxEventBytes);
    w.blob(m.content);
}
void get(ByteReader& r, Event& m) {
    m.sender = r.i32();
    m.code = r.u8();
    m.content = r.blob(kMaxEventBytes);
}

void put(ByteWriter& w, Limits&, const Pong& m) { w.i64(m.clientTime); }
void get(ByteReader& r, Pong& m) { m.clientTime = r.i64(); }

void put(ByteWriter& w, Limits& lim, const Error& m) {
    // Kept as a raw byte rather than a MessageType, so an error can refer to a request whose type
    // this code does not know.
    w.u8(m.requestType);
    w.i32(m.code);
    lim.text(m.message, kMaxTextLength);
    w.str(m.message);
}
void get(ByteReader& r, Error& m) {
    m.requestType = r.u8();
    m.code = r.i32();
    m.message = r.str(kMaxTextLength);
}

void put(ByteWriter& w, Limits& lim, const GoingAway& m) {
    w.i32(m.code);
    lim.text(m.reason, kMaxTextLength);
    w.str(m.reason);
}
void get(ByteReader& r, GoingAway& m) {
    m.code = r.i32();
    m.reason = r.str(kMaxTextLength);
}

// The type of body selects the get overload. Besides a failed read, leftover bytes are refused: a
// Ping body is eight bytes, so seven fail in the reader and nine fail at atEnd(). A field appended
// by one side alone therefore makes the other reject the message.
template <class T>
std::optional<Message> decodeBody(ByteReader& r) {
    T body;
    get(r, body);
    if (!r.ok() || !r.atEnd()) return std::nullopt;
    return Message{std::move(body)};
}

}  // namespace

// ---- [SECTION] Frame encode/decode ----

MessageType typeOf(const Message& message) {
    // Indexed by the variant's position, so the entries must stand in the same order as the
    // alternatives of Message.
    static constexpr MessageType kTypes[] = {
        MessageType::Hello,
        MessageType::SelectRegion,
        MessageType::JoinRandom,
        MessageType::CreateRoom,
        MessageType::JoinRandomOrCreate,
        MessageType::LeaveRoom,
        MessageType::RaiseEvent,
        MessageType::Ping,
        MessageType::Welcome,
        MessageType::Connected,
        MessageType::RoomResult,
        MessageType::LeaveResult,
        MessageType::PlayerJoined,
        MessageType::PlayerLeft,
        MessageType::Event,
        MessageType::Pong,
        MessageType::Error,
        MessageType::GoingAway,
    };
    // Catches a missing or extra entry only; two swapped entries still compile and would send
    // frames under the wrong type.
    static_assert(std::size(kTypes) == std::variant_size_v<Message>);
    return kTypes[message.index()];
}

// The header is six bytes: version, type and a four-byte request id. A broken limit gives an empty
// vector, which cannot be mistaken for a frame because a valid one has at least the header.
// Callers must test for it before sending.
std::vector<std::uint8_t> encodeFrame(const Frame& frame) {
    ByteWriter w;
    Limits lim;
    w.u8(kProtocolVersion);
    w.u8(static_cast<std::uint8_t>(typeOf(frame.message)));
    w.u32(frame.requestId);
    // The generic lambda picks the put overload for the alternative held, so a message type added
    // to the variant without a put does not compile.
    std::visit([&](const auto& body) { put(w, lim, body); }, frame.message);
    if (!lim.ok) return {};
    return w.take();
}

// Reads the header without judging version, type or body, so a caller can still learn which
// request a frame belongs to when decodeFrame refuses it. Both pointers must be valid and are
// written even when the result is false: three bytes give the real type, request id 0 and false.
bool peekHeader(std::span<const std::uint8_t> bytes, std::uint8_t* type, std::uint32_t* requestId) {
    ByteReader r(bytes);
    r.u8();
    *type = r.u8();
    *requestId = r.u32();
    return r.ok();
}

std::optional<Frame> decodeFrame(std::span<const std::uint8_t> bytes, DecodeError* error) {
    DecodeError scratch = DecodeError::None;
    // Lets the code below set err without testing for null; a caller who passes no pointer just
    // loses the reason.
    DecodeError& err = error ? *error : scratch;
    err = DecodeError::None;
    // Tested on its own because u8() on no bytes yields 0, which would then be judged as a version
    // number.
    if (bytes.empty()) {
        err = DecodeError::Empty;
        return std::nullopt;
    }
    ByteReader r(bytes);
    // Comes before the other fields, since their layout is only known for this version.
    if (r.u8() != kProtocolVersion) {
        err = DecodeError::Version;
        return std::nullopt;
    }
    const auto type = static_cast<MessageType>(r.u8());
    Frame frame;
    frame.requestId = r.u32();
    // A frame shorter than six bytes ends here as Malformed. Without this check a missing type
    // byte would be read as 0 and judged by the switch.
    if (!r.ok()) {
        err = DecodeError::Malformed;
        return std::nullopt;
    }
    std::optional<Message> body;
    // A new message needs a case here as well as its entry in typeOf and its put/get pair; without
    // the case it encodes but comes back as UnknownType.
    switch (type) {
        case MessageType::Hello:
            body = decodeBody<Hello>(r);
            break;
        case MessageType::SelectRegion:
            body = decodeBody<SelectRegion>(r);
            break;
        case MessageType::JoinRandom:
            body = decodeBody<JoinRandom>(r);
            break;
        case MessageType::CreateRoom:
            body = decodeBody<CreateRoom>(r);
            break;
        case MessageType::JoinRandomOrCreate:
            body = decodeBody<JoinRandomOrCreate>(r);
            break;
        case MessageType::LeaveRoom:
            body = decodeBody<LeaveRoom>(r);
            break;
        case MessageType::RaiseEvent:
            body = decodeBody<RaiseEvent>(r);
            break;
        case MessageType::Ping:
            body = decodeBody<Ping>(r);
            break;
        case MessageType::Welcome:
            body = decodeBody<Welcome>(r);
            break;
        case MessageType::Connected:
            body = decodeBody<Connected>(r);
            break;
        case MessageType::RoomResult:
            body = decodeBody<RoomResult>(r);
            break;
        case MessageType::LeaveResult:
            body = decodeBody<LeaveResult>(r);
            break;
        case MessageType::PlayerJoined:
            body = decodeBody<PlayerJoined>(r);
            break;
        case MessageType::PlayerLeft:
            body = decodeBody<PlayerLeft>(r);
            break;
        case MessageType::Event:
            body = decodeBody<Event>(r);
            break;
        case MessageType::Pong:
            body = decodeBody<Pong>(r);
            break;
        case MessageType::Error:
            body = decodeBody<Error>(r);
            break;
        case MessageType::GoingAway:
            body = decodeBody<GoingAway>(r);
            break;
        default:
            err = DecodeError::UnknownType;
            return std::nullopt;
    }
    // decodeBody gives one answer for truncated, over-limit and overlong bodies, so they share
    // this error.
    if (!body) {
        err = DecodeError::Malformed;
        return std::nullopt;
    }
    frame.message = std::move(*body);
    return frame;
}

}  // namespace janggi::wire
