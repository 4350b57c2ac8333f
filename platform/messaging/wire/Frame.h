// The room-service wire protocol shared by the messaging client and the server:
// one binary WebSocket message is one frame (version byte, type byte, request
// id, then the body of that type). server/PROTOCOL.md describes the layout.
// Everything here is plain data and pure functions, safe on any thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace janggi::wire {

inline constexpr std::uint8_t kProtocolVersion = 1;

// Bounds every decoder enforces; the server may set tighter ones.
inline constexpr std::size_t kMaxNameLength = 64;
inline constexpr std::size_t kMaxTextLength = 256;
inline constexpr std::size_t kMaxFilterLength = 512;
inline constexpr std::size_t kMaxPropertyKeyLength = 32;
inline constexpr std::size_t kMaxProperties = 32;
inline constexpr std::size_t kMaxRegions = 16;
inline constexpr std::size_t kMaxPlayersListed = 255;
inline constexpr std::size_t kMaxEventBytes = 64 * 1024;

// Result codes carried by results and errors. 32760 (no room matched a random
// join) is the one the game's session manager acts on.
namespace code {
inline constexpr int kOk = 0;
inline constexpr int kMalformedFrame = 32740;
inline constexpr int kUnsupportedVersion = 32741;
inline constexpr int kFrameTooLarge = 32742;
inline constexpr int kRateLimited = 32743;
inline constexpr int kNotConnected = 32744;
inline constexpr int kInvalidArgument = 32745;
inline constexpr int kInvalidFilter = 32746;
inline constexpr int kNotInRoom = 32747;
inline constexpr int kAlreadyInRoom = 32748;
inline constexpr int kTooManyRooms = 32749;
inline constexpr int kRoomNameTaken = 32750;
inline constexpr int kRoomNotFound = 32751;
inline constexpr int kRoomFull = 32752;
inline constexpr int kRoomClosed = 32753;
inline constexpr int kUnknownRegion = 32754;
inline constexpr int kServerFull = 32755;
inline constexpr int kWrongApplication = 32756;
inline constexpr int kNoMatchFound = 32760;
}  // namespace code

// A room property is an integer or a text.
using PropertyValue = std::variant<std::int64_t, std::string>;
using Properties = std::map<std::string, PropertyValue>;

struct PlayerInfo {
    std::int32_t number = 0;
    std::string name;
    bool operator==(const PlayerInfo&) const = default;
};

// The room as its members see it.
struct RoomState {
    std::string name;
    std::uint8_t maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    std::int32_t masterNumber = 0;
    Properties properties;
    std::vector<PlayerInfo> players;
    bool operator==(const RoomState&) const = default;
};

// ---- client to server ----

struct Hello {
    std::uint8_t protocolVersion = kProtocolVersion;
    std::string appId;
    std::string appVersion;
    std::string userId;
    std::string userName;
    bool operator==(const Hello&) const = default;
};

struct SelectRegion {
    std::string region;
    bool operator==(const SelectRegion&) const = default;
};

struct JoinRandom {
    Properties expectedProperties;
    std::uint8_t maxPlayers = 0;
    std::uint8_t matchmakingMode = 0;
    std::string lobbyName;
    std::uint8_t lobbyType = 0;
    std::string sqlFilter;
    bool operator==(const JoinRandom&) const = default;
};

struct CreateRoom {
    std::string name;  // empty: the server picks a unique one
    bool isVisible = true;
    bool isOpen = true;
    std::uint8_t maxPlayers = 0;
    Properties properties;
    std::vector<std::string> propsListedInLobby;
    std::string lobbyName;
    std::uint8_t lobbyType = 0;
    std::int32_t emptyRoomTtlMs = 0;
    bool operator==(const CreateRoom&) const = default;
};

// Random join over the filter; when nothing matches, the room described by
// `create` is made instead.
struct JoinRandomOrCreate {
    JoinRandom join;
    CreateRoom create;
    bool operator==(const JoinRandomOrCreate&) const = default;
};

struct LeaveRoom {
    bool operator==(const LeaveRoom&) const = default;
};

struct RaiseEvent {
    bool reliable = true;
    std::uint8_t code = 0;
    std::uint8_t receiverGroup = 0;  // 0 the others, 1 everyone, 2 the master client
    std::vector<std::uint8_t> content;
    bool operator==(const RaiseEvent&) const = default;
};

struct Ping {
    std::int64_t clientTime = 0;
    bool operator==(const Ping&) const = default;
};

// ---- server to client ----

struct Welcome {
    std::vector<std::string> regions;
    bool operator==(const Welcome&) const = default;
};

struct Connected {
    std::string region;
    bool operator==(const Connected&) const = default;
};

// Which request a room result answers.
enum class RoomOp : std::uint8_t { JoinRandom = 1, Create = 2, JoinRandomOrCreate = 3 };

struct RoomResult {
    RoomOp op = RoomOp::JoinRandom;
    std::int32_t code = code::kOk;
    std::string message;
    std::int32_t localNumber = 0;
    RoomState room;  // empty unless code is 0
    bool operator==(const RoomResult&) const = default;
};

struct LeaveResult {
    std::int32_t code = code::kOk;
    bool operator==(const LeaveResult&) const = default;
};

// Sent to every member, the joiner included.
struct PlayerJoined {
    PlayerInfo player;
    std::vector<std::int32_t> playerNumbers;
    std::int32_t masterNumber = 0;
    bool operator==(const PlayerJoined&) const = default;
};

struct PlayerLeft {
    std::int32_t number = 0;
    std::int32_t masterNumber = 0;
    bool operator==(const PlayerLeft&) const = default;
};

struct Event {
    std::int32_t sender = 0;
    std::uint8_t code = 0;
    std::vector<std::uint8_t> content;
    bool operator==(const Event&) const = default;
};

struct Pong {
    std::int64_t clientTime = 0;
    bool operator==(const Pong&) const = default;
};

// A refused request: the type and request id it answers, a code and a text.
struct Error {
    std::uint8_t requestType = 0;
    std::int32_t code = 0;
    std::string message;
    bool operator==(const Error&) const = default;
};

// The server is about to close the connection (shutting down, idle, flood).
struct GoingAway {
    std::int32_t code = 0;
    std::string reason;
    bool operator==(const GoingAway&) const = default;
};

using Message = std::variant<Hello, SelectRegion, JoinRandom, CreateRoom, JoinRandomOrCreate,
                             LeaveRoom, RaiseEvent, Ping, Welcome, Connected, RoomResult,
                             LeaveResult, PlayerJoined, PlayerLeft, Event, Pong, Error, GoingAway>;

// Type bytes on the wire; client requests below 64, server messages from 64.
enum class MessageType : std::uint8_t {
    Hello = 1,
    SelectRegion = 2,
    JoinRandom = 3,
    CreateRoom = 4,
    JoinRandomOrCreate = 5,
    LeaveRoom = 6,
    RaiseEvent = 7,
    Ping = 8,
    Welcome = 64,
    Connected = 65,
    RoomResult = 66,
    LeaveResult = 67,
    PlayerJoined = 68,
    PlayerLeft = 69,
    Event = 70,
    Pong = 71,
    Error = 72,
    GoingAway = 73,
};

struct Frame {
    std::uint32_t requestId = 0;  // echoed by the answer; 0 for unsolicited messages
    Message message;
    bool operator==(const Frame&) const = default;
};

MessageType typeOf(const Message& message);

// Encodes a frame. Fields over the protocol bounds are not encodable: the
// result is then empty and nothing should be sent.
[[nodiscard]] std::vector<std::uint8_t> encodeFrame(const Frame& frame);

// Why a frame was refused by the decoder.
enum class DecodeError { None, Empty, Version, UnknownType, Malformed };

// Decodes one frame; every length is bounded and the body must end exactly at
// the end of the bytes. On failure returns nothing and sets `error`.
[[nodiscard]] std::optional<Frame> decodeFrame(std::span<const std::uint8_t> bytes,
                                               DecodeError* error = nullptr);

// Reads only the header, so a refusal can echo the request it answers even
// when the body is broken. False when there are fewer than 6 bytes.
bool peekHeader(std::span<const std::uint8_t> bytes, std::uint8_t* type, std::uint32_t* requestId);

}  // namespace janggi::wire
