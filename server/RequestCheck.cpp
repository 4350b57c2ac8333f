/*
 * Feeds the texts of a request through one TextVerdict, which only remembers whether bad UTF-8 or
 * a control character was seen, and turns those two flags into at most one refusal at the end.
 * checkRequest picks the fields by message type; a type without a branch is accepted as it is.
 */
#include "server/RequestCheck.h"

#include <initializer_list>

#include "base/Utf8.h"

namespace janggi::server {

namespace code = wire::code;

bool isUtf8(std::string_view text) { return vkutils::isUtf8(text); }

bool hasControlCharacter(std::string_view text) {
    // A byte scan is enough: in UTF-8 the bytes below 0x20 and 0x7F never occur inside a longer
    // sequence.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // U+0080..U+009F are encoded as C2 80..C2 9F.
        if (c == 0xC2 && i + 1 < text.size()) {
            // So C2 85 is found, while C2 A0, a no-break space, passes.
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

namespace {

// Collects the verdict over the texts of one request: invalid UTF-8 anywhere
// outranks a control character in a name.
class TextVerdict {
  public:
    void text(std::string_view t) { m_badUtf8 = m_badUtf8 || !isUtf8(t); }
    void name(std::string_view t) {
        text(t);
        m_control = m_control || hasControlCharacter(t);
    }
    void properties(const wire::Properties& props) {
        for (const auto& [key, value] : props) {
            name(key);
            // Values are free text and may hold line breaks; only keys count as names. Numbers and
            // other non-string values need no check.
            if (const auto* s = std::get_if<std::string>(&value)) text(*s);
        }
    }
    std::optional<Refusal> result() const {
        if (m_badUtf8) return Refusal{code::kMalformedFrame, "texts must be UTF-8"};
        if (m_control) {
            return Refusal{code::kInvalidArgument, "control characters in a name or id"};
        }
        return std::nullopt;
    }

  private:
    bool m_badUtf8 = false;
    bool m_control = false;
};

void checkJoin(TextVerdict& v, const wire::JoinRandom& r) {
    v.properties(r.expectedProperties);
    v.name(r.lobbyName);
    v.text(r.sqlFilter);
}

void checkCreate(TextVerdict& v, const wire::CreateRoom& r) {
    v.name(r.name);
    v.properties(r.properties);
    for (const auto& key : r.propsListedInLobby) v.name(key);
    v.name(r.lobbyName);
}

}  // namespace

std::optional<Refusal> checkRequest(const wire::Message& message) {
    TextVerdict v;
    if (const auto* m = std::get_if<wire::Hello>(&message)) {
        for (const std::string* t : {&m->appId, &m->appVersion, &m->userId, &m->userName}) {
            v.name(*t);
        }
    } else if (const auto* s = std::get_if<wire::SelectRegion>(&message)) {
        v.name(s->region);
    } else if (const auto* j = std::get_if<wire::JoinRandom>(&message)) {
        checkJoin(v, *j);
    } else if (const auto* c = std::get_if<wire::CreateRoom>(&message)) {
        checkCreate(v, *c);
    } else if (const auto* jc = std::get_if<wire::JoinRandomOrCreate>(&message)) {
        // Both halves share one verdict, so bad UTF-8 in the create part outranks a control
        // character in the join part.
        checkJoin(v, jc->join);
        checkCreate(v, jc->create);
    }
    return v.result();
}

}  // namespace janggi::server
