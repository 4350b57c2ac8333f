/*
 * Table-driven tests of the text checks: first the two predicates on single strings, then
 * checkRequest on whole messages with one field spoiled at a time. The last table also pins what
 * must stay accepted, such as a line break in a property value and arbitrary bytes as event
 * content.
 */
#include "server/RequestCheck.h"

#include <gtest/gtest.h>

namespace janggi::server {
namespace {

namespace code = wire::code;

TEST(RequestCheck, Utf8IsWellFormedOrRefused) {
    const struct {
        // A std::string and not a char pointer, so that the case with an embedded NUL keeps its
        // full length of 3.
        std::string text;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ascii", true},
        {"\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4", true},  // 한국어
        {"\xf0\x9f\x98\x80", true},                      // U+1F600
        {"\xf4\x8f\xbf\xbf", true},                      // U+10FFFF
        {"\xff", false},
        {"\x80", false},              // a lone continuation byte
        {"\xc3", false},              // cut short
        {"\xe2\x82", false},          // cut short
        {"\xc0\xaf", false},          // overlong '/'
        {"\xe0\x80\xaf", false},      // overlong '/'
        {"\xf0\x80\x80\xaf", false},  // overlong '/'
        {"\xed\xa0\x80", false},      // a surrogate
        {"\xf4\x90\x80\x80", false},  // above U+10FFFF
        {"\xf5\x80\x80\x80", false},
        {"ok\xe2\x28\xa1", false},       // bad second byte
        {std::string("a\0b", 3), true},  // NUL is UTF-8 (and a control character)
    };
    // EXPECT_EQ carries on after a failure, so one run shows all the wrong cases, each with its
    // text.
    for (const auto& c : cases) EXPECT_EQ(isUtf8(c.text), c.valid) << c.text;
}

TEST(RequestCheck, ControlCharactersAreFound) {
    // The pairs sit on both sides of the borders: C2 85 lies in the C1 range and is found, C2 A0
    // lies just above it and is not. A multi-byte letter must not be taken for a control
    // character.
    const struct {
        std::string text;
        bool control;
    } cases[] = {
        {"1.0.1", false},        {"\xed\x95\x9c", false},
        {"1.0\nL", true},        {"tab\there", true},
        {"del\x7f", true},       {"c1\xc2\x85", true},
        {"\xc2\xa0nbsp", false}, {std::string("a\0b", 3), true},
    };
    for (const auto& c : cases) EXPECT_EQ(hasControlCharacter(c.text), c.control) << c.text;
}

TEST(RequestCheck, RefusesBadTextsInEveryField) {
    // Neither byte can occur in UTF-8, and neither counts as a control character, so this text
    // trips only the first check; `ctl` is valid UTF-8 and trips only the second. Each expected
    // code therefore points to one rule.
    const std::string bad = "\xff\xfe";
    const std::string ctl = "a\nb";
    wire::CreateRoom room;
    room.lobbyName = "vkjglobby";
    wire::JoinRandom join{{}, 2, 1, "vkjglobby", 2, "C0 = 3"};
    // Edits a copy, so the valid base room is the same for each case and the edited field alone
    // decides the result.
    const auto create = [&](auto edit) {
        auto r = room;
        edit(r);
        return wire::Message{r};
    };
    const auto search = [&](auto edit) {
        auto r = join;
        edit(r);
        return wire::Message{r};
    };
    const struct {
        const char* what;
        wire::Message message;
        std::int32_t code;  // 0: accepted
    } cases[] = {
        {"good hello", wire::Hello{1, "app", "1.0.1", "id", "\xec\x9d\xb4\xeb\xa6\x84"}, 0},
        {"user name", wire::Hello{1, "app", "1.0.1", "id", bad}, code::kMalformedFrame},
        {"app version", wire::Hello{1, "app", ctl, "id", "n"}, code::kInvalidArgument},
        {"user id", wire::Hello{1, "app", "1", ctl, "n"}, code::kInvalidArgument},
        {"app id", wire::Hello{1, bad, "1", "id", "n"}, code::kMalformedFrame},
        {"region", wire::SelectRegion{ctl}, code::kInvalidArgument},
        {"room name", create([&](auto& r) { r.name = bad; }), code::kMalformedFrame},
        {"room name control", create([&](auto& r) { r.name = ctl; }), code::kInvalidArgument},
        {"lobby name", create([&](auto& r) { r.lobbyName = ctl; }), code::kInvalidArgument},
        {"text property", create([&](auto& r) {
             r.properties = {{"title", bad}};
         }),
         code::kMalformedFrame},
        {"text property may hold a line break", create([&](auto& r) {
             r.properties = {{"title", ctl}};
         }),
         0},
        {"property key", create([&](auto& r) {
             // The same text that is accepted as a value above is refused as a key, because keys
             // are checked as names.
             r.properties = {{ctl, std::int64_t{1}}};
         }),
         code::kInvalidArgument},
        {"listed key", create([&](auto& r) { r.propsListedInLobby = {bad}; }),
         code::kMalformedFrame},
        {"search lobby", search([&](auto& r) { r.lobbyName = ctl; }), code::kInvalidArgument},
        {"expected property", search([&](auto& r) {
             r.expectedProperties = {{"k", bad}};
         }),
         code::kMalformedFrame},
        {"join or create",
         wire::Message{wire::JoinRandomOrCreate{join,
                                                [&] {
                                                    // Built in place because this message needs a plain
                                                    // CreateRoom, while `create` returns one already
                                                    // wrapped in a Message.
                                                    auto r = room;
                                                    r.name = bad;
                                                    return r;
                                                }()}},
         code::kMalformedFrame},
        {"event content is bytes, not text",
         wire::RaiseEvent{true, 0, 0, std::vector<std::uint8_t>(bad.begin(), bad.end())}, 0},
    };
    for (const auto& c : cases) {
        const auto refusal = checkRequest(c.message);
        // No refusal reads as 0. Only the code is compared, so the wording of a reason can change
        // without touching this table.
        EXPECT_EQ(refusal ? refusal->code : 0, c.code) << c.what;
    }
}

}  // namespace
}  // namespace janggi::server
