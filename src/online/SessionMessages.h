// The texts the online session posts to the game-message queue and the
// requests it builds, as pure functions: the "onmessage" envelope of a received
// event (a binary match packet becomes an "mg_byte" message with its bytes in
// hexadecimal), the "onsetdata" envelope of a session report, the reports
// themselves, the "sendmydata" identity message, the lobby filters of a
// widening grade search, and the match controller's text messages to the
// opponent ("sndmsg") and its leaving ("leavematch"). Every text is written in
// jsoncpp's styled layout.
//
// Plain functions; any thread.
#pragma once

#include "base/JsonText.h"
#include "match/MatchLink.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace janggi::online {

// The four bytes every binary match packet starts with.
inline constexpr std::string_view kPacketTag = "mbtd";
// The lobby of graded rooms and the room property holding the grade.
inline constexpr const char* kLobbyName = "vkjglobby";
inline constexpr const char* kGradeProperty = "C0";
inline constexpr int kTopGrade = 17;

// Two lower-case hexadecimal digits per byte, high nibble first.
std::string hexEncode(std::span<const std::uint8_t> bytes);

// The "onmessage" envelope of one received event: a packet that starts with
// "mbtd" (and has more than 3 bytes) becomes {"cmd":"mg_byte","rmsg":hex of
// the bytes after the tag}; anything else is taken as the text it holds.
std::string receivedEventEnvelope(std::span<const std::uint8_t> bytes);

// The "onerror" envelope of a failure the player is told as it stands:
// {"cmd":"onerror","rmsg":text}.
std::string errorEnvelope(const std::string& text);
// The "onsetdata" envelope around a session report's text.
std::string setDataEnvelope(const std::string& reportText);

// A session report {"setdatacom":code}.
std::string sessionReport(const char* code);
// The report of the local player entering a room.
std::string setMyReport(const std::string& myName, const std::string& myId);
// The identity message sent to the opponent on entering a room; with
// "servesroom": true when this window runs the room service the room is on
// (peers that do not know the member ignore it).
std::string myDataMessage(const std::string& myName, const std::string& myId,
                          bool servesRoom = false);
// True when a received event is an identity message saying that the sender's
// window runs the room service.
bool saysItServesTheRoom(std::span<const std::uint8_t> content);

// The lobby filter of a grade search after `failedJoins` random joins found no
// room: the exact grade first, then a band widening by one grade per failure,
// kept within 0..17 (near grade 0 the upper bound grows by two per failure).
std::string gradeFilter(int grade, int failedJoins);

// The command that sends a text message to the opponent:
// {"cmd":"sndmsg","rmsg": the message's text}. Only a record message carries
// the grade, totals, country and the message version ("ver":1).
Json::Value peerMessageCommand(const PeerMessage& message);
// The command that leaves the match's room: {"cmd":"leavematch"}.
Json::Value leaveMatchCommand();
// Reads the opponent's text message into *out, and its text "rmsg" (the hex
// bytes of an "mg_byte" packet) into *packetHex when given; false when the
// text is not a JSON object with a text "cmd" (hostile or damaged texts
// included).
[[nodiscard]] bool parsePeerMessage(std::string_view text, PeerMessage* out,
                                    std::string* packetHex = nullptr);

}  // namespace janggi::online
