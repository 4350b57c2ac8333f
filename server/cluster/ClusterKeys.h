// How a cluster's state is named in Redis, and the scripts that change it
// atomically. Every key starts with "janggi:"; room names, lobby keys and node
// ids are passed as arguments (binary-safe), never spliced into script text.
#pragma once

#include <string>

namespace janggi::server::cluster::keys {

inline const std::string kPrefix = "janggi:";
inline std::string node(const std::string& id) { return kPrefix + "node:" + id; }
inline const std::string kNodes = kPrefix + "nodes";
inline const std::string kRoomPrefix = kPrefix + "room:";
inline std::string room(const std::string& name) { return kRoomPrefix + name; }
inline const std::string kLobbyPrefix = kPrefix + "lobby:";
inline std::string lobby(const std::string& key) { return kLobbyPrefix + key; }
inline std::string lobbyVersion(const std::string& key) { return kPrefix + "lobbyver:" + key; }
inline std::string lobbyCursor(const std::string& key) { return kPrefix + "lobbycur:" + key; }
inline std::string owned(const std::string& nodeId) { return kPrefix + "owned:" + nodeId; }
inline const std::string kSequence = kPrefix + "seq";
inline std::string channel(const std::string& nodeId) { return kPrefix + "to:" + nodeId; }

// The joinable rooms of a lobby in creation order, each with its seat count,
// size, node, node instance, lobby values and properties (eight entries a
// room), after the lobby's version. Reads only.
// KEYS: lobby, lobby version. ARGV: room key prefix, most rooms to read.
inline const char* const kSnapshot = R"lua(
local names = redis.call('ZRANGE', KEYS[1], 0, tonumber(ARGV[2]) - 1, 'WITHSCORES')
local out = {redis.call('GET', KEYS[2]) or '0'}
for i = 1, #names, 2 do
  local h = redis.call('HMGET', ARGV[1] .. names[i], 'count', 'max', 'owner', 'inst', 'lv', 'props')
  if h[1] then
    out[#out + 1] = names[i]
    out[#out + 1] = names[i + 1]
    for j = 1, 6 do out[#out + 1] = h[j] or '' end
  end
end
return out
)lua";

// Takes one seat if the room still exists on the same node instance, that
// node is alive and a seat is free; a room that is full leaves the lobby.
// 1 taken, 0 gone or full, -1 its node is gone.
// KEYS: room, lobby, the owner's node key. ARGV: room name, owner, instance.
inline const char* const kClaim = R"lua(
local h = redis.call('HMGET', KEYS[1], 'count', 'max', 'owner', 'inst')
if not h[1] or h[3] ~= ARGV[2] or h[4] ~= ARGV[3] then return 0 end
if redis.call('GET', KEYS[3]) ~= h[4] then return -1 end
local c = tonumber(h[1])
local m = tonumber(h[2])
if c >= m then
  redis.call('ZREM', KEYS[2], ARGV[1])
  return 0
end
c = c + 1
redis.call('HSET', KEYS[1], 'count', c)
if c >= m then redis.call('ZREM', KEYS[2], ARGV[1]) end
return 1
)lua";

// Lists a new room, its creator seated. With an expected lobby version, only
// if no joinable room has appeared in the lobby since the search that found
// none (so two nodes never make two rooms for one pair). With mode
// "restore", a node lists again a room it holds (after Redis came back).
// 1 listed, 0 the lobby moved on, -1 the name is taken.
// KEYS: room, lobby, lobby version, owned set, sequence.
// ARGV: expected version or '', name, owner, instance, lobby key, max players,
//       listed '1'/'0', lobby values, properties, seats taken, mode.
inline const char* const kCreate = R"lua(
if ARGV[1] ~= '' and (redis.call('GET', KEYS[3]) or '0') ~= ARGV[1] then return 0 end
if redis.call('EXISTS', KEYS[1]) == 1 then
  if ARGV[11] ~= 'restore' or redis.call('HGET', KEYS[1], 'owner') ~= ARGV[3] then return -1 end
end
local seq = redis.call('INCR', KEYS[5])
redis.call('HSET', KEYS[1], 'owner', ARGV[3], 'inst', ARGV[4], 'lobby', ARGV[5], 'max', ARGV[6],
  'count', ARGV[10], 'listed', ARGV[7], 'lv', ARGV[8], 'props', ARGV[9], 'seq', seq)
if ARGV[7] == '1' and tonumber(ARGV[10]) < tonumber(ARGV[6]) then
  redis.call('ZADD', KEYS[2], seq, ARGV[2])
end
redis.call('INCR', KEYS[3])
redis.call('SADD', KEYS[4], ARGV[2])
return 1
)lua";

// A seat of the room is free again; a listed room goes back into its lobby.
// KEYS: room, lobby, lobby version. ARGV: room name, owner instance.
inline const char* const kFree = R"lua(
local h = redis.call('HMGET', KEYS[1], 'count', 'max', 'seq', 'listed', 'inst')
if not h[1] or h[5] ~= ARGV[2] then return 0 end
local c = tonumber(h[1]) - 1
if c < 0 then c = 0 end
redis.call('HSET', KEYS[1], 'count', c)
if h[4] == '1' and c < tonumber(h[2]) then
  redis.call('ZADD', KEYS[2], h[3], ARGV[1])
  redis.call('INCR', KEYS[3])
end
return 1
)lua";

// The room is gone from its node. KEYS: room, lobby, owned set.
// ARGV: room name, owner instance.
inline const char* const kDrop = R"lua(
if redis.call('HGET', KEYS[1], 'inst') ~= ARGV[2] then return 0 end
redis.call('DEL', KEYS[1])
redis.call('ZREM', KEYS[2], ARGV[1])
redis.call('SREM', KEYS[3], ARGV[1])
return 1
)lua";

// Removes the rooms a node listed under an instance that is no longer alive;
// a node with no heartbeat at all leaves the node set. Safe to run twice.
// KEYS: owned set, node key, node set. ARGV: node id, room key prefix,
// lobby key prefix.
inline const char* const kSweep = R"lua(
local live = redis.call('GET', KEYS[2])
local names = redis.call('SMEMBERS', KEYS[1])
local n = 0
for _, name in ipairs(names) do
  local rk = ARGV[2] .. name
  local h = redis.call('HMGET', rk, 'lobby', 'inst', 'owner')
  if not h[2] or h[3] ~= ARGV[1] then
    redis.call('SREM', KEYS[1], name)
  elseif h[2] ~= live then
    redis.call('DEL', rk)
    redis.call('ZREM', ARGV[3] .. h[1], name)
    redis.call('SREM', KEYS[1], name)
    n = n + 1
  end
end
if not live then redis.call('SREM', KEYS[3], ARGV[1]) end
return n
)lua";

}  // namespace janggi::server::cluster::keys
