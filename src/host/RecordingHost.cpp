/*
 * Implements the host interface by turning each call into a line of text and appending it to a
 * log. Commands stop there; queries then return the matching field of the answers set by the test.
 * One mutex guards both the log and the answers, and it is taken separately for logging and for
 * reading the answer.
 */
#include "host/RecordingHost.h"

#include <utility>

namespace janggi::host {
namespace {

// A comma goes in front of a part once there is text before it, so the parts 4 and
// com.velkor.hexaplay give "4,com.velkor.hexaplay".
std::string join(std::initializer_list<std::string> parts) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += ',';
        text += part;
    }
    return text;
}

// Without arguments the parentheses stay, as in "hideAd()", so callsNamed can rely on a '(' right
// after the name.
std::string call(const char* name, const std::string& arguments = {}) {
    return std::string(name) + "(" + arguments + ")";
}

}  // namespace

// Replaces the whole set: a field the test leaves alone goes back to its default and does not keep
// an earlier answer.
void RecordingHost::setAnswers(Answers answers) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_answers = std::move(answers);
}

// Returns a copy made under the lock, so the caller can walk through it while other threads go on
// logging.
std::vector<std::string> RecordingHost::calls() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_calls;
}

std::vector<std::string> RecordingHost::callsNamed(const std::string& name) const {
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<std::string> named;
    for (const std::string& line : m_calls) {
        // The name must be followed directly by '(', so asking for "show" does not match
        // "showAd(0)". The length test comes before the index, which keeps the access inside the
        // line.
        if (line.compare(0, name.size(), name) == 0 && line.size() > name.size() &&
            line[name.size()] == '(') {
            named.push_back(line);
        }
    }
    return named;
}

// Empties the log only; the answers stay in force.
void RecordingHost::clear() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_calls.clear();
}

// Takes the lock itself. The mutex is not recursive, so a caller must not already hold it.
void RecordingHost::record(std::string line) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_calls.push_back(std::move(line));
}

void RecordingHost::showAd(int kind) { record(call("showAd", std::to_string(kind))); }
void RecordingHost::hideAd() { record(call("hideAd")); }
int RecordingHost::showMidAd(int kind) {
    // Logging has to finish before the lock is taken below, since record() locks the same mutex.
    // Between the two steps another thread may add its own line.
    record(call("showMidAd", std::to_string(kind)));
    std::lock_guard<std::mutex> lock(m_lock);
    return m_answers.midAdResult;
}
void RecordingHost::hideMidAd() { record(call("hideMidAd")); }
void RecordingHost::showFullAd() { record(call("showFullAd")); }
void RecordingHost::showVideoAd() { record(call("showVideoAd")); }
bool RecordingHost::getAdmobRewardState() {
    record(call("getAdmobRewardState"));
    std::lock_guard<std::mutex> lock(m_lock);
    return m_answers.rewardReady;
}
void RecordingHost::sendTrackerScreenInfo(const std::string& screen) {
    record(call("sendTrackerScreenInfo", screen));
}
void RecordingHost::sendScreenname(const std::string& screen) {
    record(call("sendScreenname", screen));
}
void RecordingHost::sendTrackerInfo(const std::string& category, const std::string& action,
                                    const std::string& label, const std::string& detail,
                                    std::int64_t count) {
    // The number becomes decimal text, so a test compares the whole call as one string, with the
    // count last.
    record(call("sendTrackerInfo", join({category, action, label, detail, std::to_string(count)})));
}
void RecordingHost::sendAnalytics(const std::string& event, const std::string& paramsJson) {
    record(call("sendAnalytics", join({event, paramsJson})));
}
void RecordingHost::igaworksendsession() { record(call("igaworksendsession")); }
std::string RecordingHost::getCountry() {
    record(call("getCountry"));
    std::lock_guard<std::mutex> lock(m_lock);
    return m_answers.country;
}
std::string RecordingHost::getLanguage() {
    record(call("getLanguage"));
    std::lock_guard<std::mutex> lock(m_lock);
    return m_answers.language;
}
std::string RecordingHost::getDeviceUuid() {
    record(call("getDeviceUuid"));
    std::lock_guard<std::mutex> lock(m_lock);
    return m_answers.deviceUuid;
}
bool RecordingHost::checkNet() {
    record(call("checkNet"));
    std::lock_guard<std::mutex> lock(m_lock);
    // True unless the test says otherwise, because netAvailable starts as true.
    return m_answers.netAvailable;
}
void RecordingHost::goMarketApp(int store, const std::string& appId) {
    record(call("goMarketApp", join({std::to_string(store), appId})));
}
void RecordingHost::goUpdate(int store, const std::string& appId) {
    record(call("goUpdate", join({std::to_string(store), appId})));
}
void RecordingHost::goGoogleVelkor() { record(call("goGoogleVelkor")); }
void RecordingHost::goVelkorYouTube() { record(call("goVelkorYouTube")); }
void RecordingHost::openUrl(const std::string& url) { record(call("openUrl", url)); }
void RecordingHost::goshare(int store) { record(call("goshare", std::to_string(store))); }
std::string RecordingHost::vkPlayGameMessage(const std::string& commandJson) {
    // The command is logged as received and is not parsed, so each command gets the same reply
    // until the answers change.
    record(call("vkPlayGameMessage", commandJson));
    std::lock_guard<std::mutex> lock(m_lock);
    return m_answers.gameMessageReply;
}
std::string RecordingHost::gdpr_getCountry() {
    record(call("gdpr_getCountry"));
    // Has its own answer field, so a test can let this query and getCountry disagree.
    std::lock_guard<std::mutex> lock(m_lock);
    return m_answers.gdprCountry;
}
std::string RecordingHost::gdpr_getLanguage() {
    record(call("gdpr_getLanguage"));
    std::lock_guard<std::mutex> lock(m_lock);
    return m_answers.gdprLanguage;
}
void RecordingHost::gdpr_openUrl(const std::string& url) { record(call("gdpr_openUrl", url)); }
void RecordingHost::vibrate(int ms) { record(call("vibrate", std::to_string(ms))); }

}  // namespace janggi::host
