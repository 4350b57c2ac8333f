// Native half of the JVM host test: the game's side of the bridge, driven from
// Java. It calls the host through the host installed by libjanggi.so, and
// reads the flags, queue and listener state the callbacks change. It is linked
// against libjanggi.so, so it shares that library's one copy of the state.
#include <jni.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/AppFlags.h"
#include "host/GameMessageQueue.h"
#include "host/Host.h"
#include "host/HostCallbacks.h"
#include "host/Utf16.h"

namespace {

using janggi::host::Host;

// Converts through UTF-16 because JNI's own UTF-8 functions use a modified form, which encodes
// characters beyond U+FFFF as two surrogates of three bytes each. The length is passed along since
// GetStringChars does not promise a terminator. The units are copied before they are released, and
// a null reference gives an empty string.
std::string utf8Of(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    std::u16string copy(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(length));
    env->ReleaseStringChars(text, units);
    return janggi::host::utf16ToUtf8(copy);
}

// The reverse of utf8Of, again by way of UTF-16: a character of four UTF-8 bytes becomes two jchar
// units, and the size handed to NewString counts units, not bytes or characters.
jstring javaOf(JNIEnv* env, const std::string& text) {
    const std::u16string units = janggi::host::utf8ToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

// Logs the callbacks as a comma-separated list: setSoundMuted(true) followed by endEngine() reads
// "mute,end". The cloud reset flag is only stored and read back, without an entry in the list. The
// mutex lets callbacks arrive on one thread while the test reads on another.
class RecordingTarget : public janggi::host::HostCallbackTarget {
  public:
    void setSoundMuted(bool muted) override { add(muted ? "mute" : "unmute"); }
    void resumeSound() override { add("resume"); }
    void pauseMainLayer() override { add("pause"); }
    void endEngine() override { add("end"); }
    void setCloudReset(bool reset) override {
        std::lock_guard<std::mutex> lock(m_lock);
        m_cloudReset = reset;
    }
    bool getCloudReset() override {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_cloudReset;
    }
    // Returns a copy made under the lock. The list is never cleared, so it holds the calls of the
    // whole process, not those since the last read.
    std::string calls() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_calls;
    }

  private:
    void add(const char* call) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_calls.empty()) m_calls += ',';
        m_calls += call;
    }
    std::mutex m_lock;
    std::string m_calls;
    bool m_cloudReset = false;
};

// The same kind of log for reward events: a ready state followed by a reward of 5 reads
// "ready,reward 5".
class RecordingListener : public janggi::host::RewardListener {
  public:
    void onChangeState(bool ready) override { add(ready ? "ready" : "not ready"); }
    void onReward(int amount) override { add("reward " + std::to_string(amount)); }
    std::string calls() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_calls;
    }

  private:
    void add(const std::string& call) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_calls.empty()) m_calls += ',';
        m_calls += call;
    }
    std::mutex m_lock;
    std::string m_calls;
};

// Both have static storage because the host is given their plain addresses and they must outlive
// its use of them.
RecordingTarget g_target;
RecordingListener g_listener;

// Asks the host for each value it can return and writes one "name=value" line per answer, with
// booleans spelled out. The order is fixed and the last line has no newline, so a reader comparing
// the whole block depends on both.
std::string queryAnswers() {
    Host& host = Host::getInstance();
    std::string out;
    out += "reward=" + std::string(host.getAdmobRewardState() ? "true" : "false") + "\n";
    out += "midAd=" + std::to_string(host.showMidAd(0)) + "\n";
    out += "country=" + host.getCountry() + "\n";
    out += "language=" + host.getLanguage() + "\n";
    out += "uuid=" + host.getDeviceUuid() + "\n";
    out += "net=" + std::string(host.checkNet() ? "true" : "false") + "\n";
    out += "reply=" + host.vkPlayGameMessage(R"({"cmd":"googlelogin"})") + "\n";
    out += "gdprCountry=" + host.gdpr_getCountry() + "\n";
    out += "gdprLanguage=" + host.gdpr_getLanguage();
    return out;
}

}  // namespace

extern "C" {

// Calls the host's methods one after the other with fixed arguments. Results are dropped here, as
// queryAnswers() reports them. The exported name has to match the Java package, class and method,
// because the JVM finds the function by that name.
JNIEXPORT void JNICALL Java_com_velkor_test_Probe_callEveryHostMethod(JNIEnv* env, jclass,
                                                                      jstring text) {
    const std::string t = utf8Of(env, text);
    Host& host = Host::getInstance();
    host.showAd(0);
    host.hideAd();
    (void)host.showMidAd(0);
    host.hideMidAd();
    host.showFullAd();
    host.showVideoAd();
    (void)host.getAdmobRewardState();
    host.sendTrackerScreenInfo("MENU");
    host.sendScreenname(t);
    host.sendTrackerInfo("MENU", "MAINMENU", "SELECT", "END_CALLSHOP", 1);
    host.sendAnalytics("Play1", R"({"params":[{"key":"Play","value":"Game"}]})");
    host.igaworksendsession();
    (void)host.getCountry();
    (void)host.getLanguage();
    (void)host.getDeviceUuid();
    (void)host.checkNet();
    host.goMarketApp(4, "com.velkor.hexaplay");
    host.goUpdate(4, "com.velkor.hexaplay2");
    host.goGoogleVelkor();
    host.goVelkorYouTube();
    // The caller's text also goes into an address, so characters outside ASCII pass through a
    // second host method besides sendScreenname.
    host.openUrl("https://example.org/" + t);
    host.goshare(4);
    (void)host.vkPlayGameMessage(R"({"cmd":"googlelogin"})");
    (void)host.gdpr_getCountry();
    (void)host.gdpr_getLanguage();
    host.gdpr_openUrl("https://example.org/consent");
    host.vibrate(300);
}

JNIEXPORT jstring JNICALL Java_com_velkor_test_Probe_queries(JNIEnv* env, jclass) {
    return javaOf(env, queryAnswers());
}

// Calls the host from threads the JVM did not create. The lambda must not capture env: a JNIEnv is
// valid only on the thread it belongs to, so the host has to obtain one for each worker.
JNIEXPORT jstring JNICALL Java_com_velkor_test_Probe_queriesFromNativeThreads(JNIEnv* env, jclass,
                                                                              jint threads) {
    // Sized before the threads start and not resized after. Each worker writes only its own
    // element, so no lock is needed, and the joined text follows the index rather than the order
    // of finishing.
    std::vector<std::string> answers(static_cast<std::size_t>(threads));
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        workers.emplace_back([&answers, i] {
            Host& host = Host::getInstance();
            answers[i] = host.getCountry() + "|" + host.vkPlayGameMessage(R"({"cmd":"x"})");
            host.openUrl("https://example.org/thread");
        });
    }
    // Joining comes before reading: it makes the workers' writes visible here, and a std::thread
    // destroyed while still joinable ends the process.
    for (std::thread& worker : workers) worker.join();
    std::string joined;
    for (const std::string& answer : answers) joined += answer + "\n";
    return javaOf(env, joined);
}

JNIEXPORT void JNICALL Java_com_velkor_test_Probe_setFlags(JNIEnv*, jclass, jboolean initEnd,
                                                           jboolean paused) {
    g_bAppInitEnd = initEnd == JNI_TRUE;
    g_pauseApp = paused == JNI_TRUE;
}

JNIEXPORT jboolean JNICALL Java_com_velkor_test_Probe_pauseFlag(JNIEnv*, jclass) {
    return g_pauseApp ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_velkor_test_Probe_continueFlag(JNIEnv*, jclass) {
    return continueAndroidAgree ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_velkor_test_Probe_korFlag(JNIEnv*, jclass) {
    return m_bIsKor ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_velkor_test_Probe_installTarget(JNIEnv*, jclass) {
    janggi::host::setCallbackTarget(&g_target);
}

JNIEXPORT jstring JNICALL Java_com_velkor_test_Probe_targetCalls(JNIEnv* env, jclass) {
    return javaOf(env, g_target.calls());
}

JNIEXPORT void JNICALL Java_com_velkor_test_Probe_setRewardListener(JNIEnv*, jclass,
                                                                    jboolean registered) {
    // False passes a null pointer in place of the listener. What g_listener has logged so far
    // stays readable through rewardCalls.
    janggi::host::setRewardListener(registered == JNI_TRUE ? &g_listener : nullptr);
}

JNIEXPORT jstring JNICALL Java_com_velkor_test_Probe_rewardCalls(JNIEnv* env, jclass) {
    return javaOf(env, g_listener.calls());
}

JNIEXPORT jint JNICALL Java_com_velkor_test_Probe_pendingReward(JNIEnv*, jclass) {
    return janggi::host::getPendingReward();
}

JNIEXPORT jint JNICALL Java_com_velkor_test_Probe_takePendingReward(JNIEnv*, jclass) {
    return janggi::host::takePendingReward();
}

JNIEXPORT jstring JNICALL Java_com_velkor_test_Probe_drainOne(JNIEnv* env, jclass) {
    std::string handled;
    bool any = janggi::host::GameMessageQueue::shared().handleFirst(
        [&handled](const std::string& text) { handled = text; });
    // Null means that no message was handled, which keeps it apart from a handled message with
    // empty text. The handler fills the local by reference, so it has to run before handleFirst
    // returns.
    return any ? javaOf(env, handled) : nullptr;
}

JNIEXPORT jint JNICALL Java_com_velkor_test_Probe_queueSize(JNIEnv*, jclass) {
    return static_cast<jint>(janggi::host::GameMessageQueue::shared().size());
}

}  // extern "C"
