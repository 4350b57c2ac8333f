/*
 * Runs the matching panel from the search for an opponent to the start of the online game. After
 * start() asks for a match, service reports arrive through onSetData and the opponent's messages
 * through onMessage, while update() drives the timers. Each side sends its record and acknowledges
 * the other's; the start is scheduled once my record is acknowledged and the opponent's has
 * arrived, in either order. The flags shared by these methods are reset by start(), which must run
 * before each search.
 */
#include "menu/MatchingFlow.h"

#include <algorithm>

#include "base/JsonText.h"
#include "base/Log.h"
#include "online/GameServices.h"

namespace menu {

namespace {

constexpr const char* kTag = "menu";
constexpr int kTopGrade = 17;

Json::Value command(const char* cmd) {
    Json::Value c(Json::objectValue);
    c["cmd"] = cmd;
    return c;
}

// The message is turned into text first, so the outer command carries it as one string and not as
// a nested object.
Json::Value sendText(const Json::Value& message) {
    Json::Value c = command("sndmsg");
    c["rmsg"] = styledJson(message);
    return c;
}

// A member the opponent sent as a whole number, else `fallback`.
int intMember(const Json::Value& message, const char* key, int fallback) {
    int value = fallback;
    // The fallback is returned directly, so the result does not depend on what a failed read left
    // in value.
    if (!readInt32(message, key, &value)) return fallback;
    return value;
}

std::string textMember(const Json::Value& message, const char* key) {
    std::string value;
    if (!readString(message, key, &value)) return {};
    return value;
}

// The length counts bytes, not characters.
std::string cut(std::string text, std::size_t length) {
    if (text.size() > length) text.resize(length);
    return text;
}

}  // namespace

MatchingFlow::MatchingFlow(janggi::online::GameServices& services, MatchingView& view,
                           PlayerDataInfo& me, PlayerDataInfo& opponent)
    : m_services(services), m_view(view), m_me(me), m_opponent(opponent) {}

// Hours outside both ranges, 0, 1 and 8 to 10, give 3.
int MatchingFlow::randomJoinLimit(int hour) {
    if (hour >= 2 && hour <= 7) return 5;
    if (hour >= 11 && hour <= 23) return 2;
    return 3;
}

// Only two ASCII letters make a code, in lower case: "KR" gives "kr", while "KOR", "K1" and an
// empty text give "none".
std::string MatchingFlow::flagCode(const std::string& country) {
    if (country.size() != 2) return "none";
    std::string code;
    for (char c : country) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c < 'a' || c > 'z') return "none";
        code += c;
    }
    return code;
}

void MatchingFlow::start(int hour) {
    const int limit = randomJoinLimit(hour);
    // The object serves one search after another, so every flag is cleared. The timers need no
    // reset here because each is zeroed when its flag is switched on.
    m_connected = false;
    m_opponentKnown = false;
    m_accepted = false;
    m_started = m_oppDataReceived = m_myDataAcked = false;
    m_resending = false;
    m_startScheduled = false;
    m_handshaking = false;
    m_opponent.name.clear();
    m_opponent.country.clear();
    m_panelShown = true;
    m_view.showPanel();
    m_view.setCancelVisible(false);
    m_view.setMenuTouch(true);
    m_view.setReelVisible(true);
    m_view.refreshFlags();

    Json::Value c = command("startmatch");
    c["value"] = m_me.level;
    c["subvalue"] = limit;
    m_services.vkPlayGameMessage(c);
}

void MatchingFlow::leaveMatch() {
    m_resending = false;
    m_services.vkPlayGameMessage(command("leavematch"));
}

// Resending is not stopped here, and update() does not look at the panel, so callers must clear
// m_resending themselves or through leaveMatch().
void MatchingFlow::hide() {
    m_panelShown = false;
    m_startScheduled = false;
    m_handshaking = false;
    m_view.hidePanel();
    m_view.setMenuTouch(true);
}

void MatchingFlow::cancel() {
    // Once the opponent's record is accepted the match can no longer be cancelled from the panel.
    if (!m_panelShown || m_accepted) return;
    leaveMatch();
    hide();
}

bool MatchingFlow::onBackKey() {
    if (!m_panelShown) return false;
    // Before the service answers there is no session to leave yet; once the
    // opponent's record is taken the match is on its way.
    if (m_connected && !m_accepted) cancel();
    // The key counts as handled whenever the panel is open, even when nothing was cancelled.
    return true;
}

void MatchingFlow::endWithNotice(const std::string& key) {
    m_resending = false;
    hide();
    m_view.showNotice(key);
}

void MatchingFlow::onSetData(const std::string& text) {
    Json::Value report;
    if (!parseJsonText(text, &report) || !report.isObject()) return;
    const std::string code = textMember(report, "setdatacom");
    // Reports that come after the panel has closed change nothing.
    if (!m_panelShown) return;
    if (code == "conserver") {
        m_connected = true;
        if (!m_accepted) m_view.setCancelVisible(true);
    } else if (code == "oppout") {
        // Unlike the time-out in update(), this closes the panel without sending leavematch.
        endWithNotice("oppout");
    } else if (code == "disconroom") {
        endWithNotice("roomdisconnected");
    } else if (code == "myoutend") {
        m_resending = false;
        hide();
    }
}

void MatchingFlow::onMessage(const std::string& text) {
    if (!m_panelShown) return;
    Json::Value message;
    if (!parseJsonText(text, &message) || !message.isObject()) return;
    const std::string cmd = textMember(message, "cmd");
    if (!m_handshaking && !m_started &&
        (cmd == "sendmydata" || cmd == "sendsavedata" || cmd == "sendsavedata_a")) {
        // The time limit runs from the first handshake message; later ones do not restart it.
        m_handshaking = true;
        m_handshakeTime = 0.0f;
    }
    if (cmd == "sendmydata") {
        m_opponent.name = cut(textMember(message, "name"), kMaxNameLength);
        // The record goes out at once and is then repeated by update() until it is acknowledged,
        // so a lost message does not stall the match.
        sendMyRecord();
        m_resending = true;
        m_resendTime = 0.0f;
        m_opponentKnown = true;
        m_view.setReelVisible(false);
        m_view.refreshFlags();
    } else if (cmd == "sendsavedata") {
        onOpponentRecord(text);
    } else if (cmd == "sendsavedata_a") {
        // The acknowledgement may come before the opponent's record; the flag then lets
        // onOpponentRecord() schedule the start.
        m_myDataAcked = true;
        m_resending = false;
        if (!m_started && m_oppDataReceived) scheduleStart();
    }
}

void MatchingFlow::onOpponentRecord(const std::string& text) {
    Json::Value message;
    if (!parseJsonText(text, &message)) return;
    m_oppDataReceived = true;
    const int version = intMember(message, "ver", 0);
    if (version <= 0) return;
    // A format newer than ours ends the match with its own notice, before any field of the record
    // is used.
    if (version > kRecordVersion) {
        JLOG_WARN(kTag, "the opponent speaks record format %d; leaving", version);
        leaveMatch();
        hide();
        m_view.showNotice("gameprotocolversionerror");
        return;
    }
    // The numbers come from the other device, so they are brought into range: a level of 40
    // becomes 17, and -3 wins become 0.
    m_opponent.level = std::clamp(intMember(message, "lv", 0), 0, kTopGrade);
    m_opponent.wins = std::max(intMember(message, "win", 0), 0);
    m_opponent.losses = std::max(intMember(message, "lose", 0), 0);
    m_opponent.country = flagCode(textMember(message, "country"));
    m_accepted = true;
    m_opponentKnown = true;
    m_view.setMenuTouch(false);
    m_view.setCancelVisible(false);
    m_view.setReelVisible(false);
    m_view.refreshFlags();
    // A record repeated after the start was scheduled refreshes the fields but is not acknowledged
    // and does not restart the countdown.
    if (m_started) return;
    m_services.vkPlayGameMessage(sendText(command("sendsavedata_a")));
    if (m_myDataAcked) scheduleStart();
}

void MatchingFlow::onError(const std::string& text) {
    m_view.setMenuTouch(true);
    leaveMatch();
    hide();
    m_view.showErrorNotice("\n[" + cut(text, 200) + "]");
}

void MatchingFlow::sendMyRecord() {
    Json::Value record = command("sendsavedata");
    record["lv"] = m_me.level;
    record["win"] = m_me.wins;
    record["lose"] = m_me.losses;
    record["ver"] = kRecordVersion;
    // An empty country is sent as "none", the same word flagCode() gives for a code it cannot use.
    record["country"] = m_me.country.empty() ? std::string("none") : m_me.country;
    m_services.vkPlayGameMessage(sendText(record));
}

void MatchingFlow::scheduleStart() {
    // Ending the handshake here keeps its time limit from firing during the start delay, and
    // m_started keeps later messages from scheduling a second start.
    m_handshaking = false;
    m_myDataAcked = false;
    m_started = true;
    m_oppDataReceived = false;
    m_startScheduled = true;
    m_startTime = 0.0f;
}

void MatchingFlow::update(float dt) {
    if (m_handshaking) {
        m_handshakeTime += dt;
        if (m_handshakeTime >= kHandshakeSeconds) {
            JLOG_WARN(kTag, "the opponent did not complete the start in %.0f s; leaving",
                      static_cast<double>(kHandshakeSeconds));
            leaveMatch();
            endWithNotice("roomdisconnected");
            // Returning here means that no record is sent and no game started in the step that
            // gave up the match.
            return;
        }
    }
    if (m_resending) {
        m_resendTime += dt;
        if (m_resendTime >= kResendSeconds) {
            // The timer restarts from zero, so a long step sends one record, not several to catch
            // up.
            m_resendTime = 0.0f;
            sendMyRecord();
        }
    }
    if (m_startScheduled) {
        m_startTime += dt;
        if (m_startTime >= kStartDelaySeconds) {
            // The flag is cleared before the call so the game starts once, and closing the panel
            // makes onMessage() and onSetData() ignore what arrives afterwards.
            m_startScheduled = false;
            m_panelShown = false;
            m_view.startOnlineGame();
            m_services.vkPlayGameMessage(command("gamestart"));
        }
    }
}

}  // namespace menu
