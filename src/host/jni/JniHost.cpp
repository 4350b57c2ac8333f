/*
 * Turns each host call into one static Java call. The public methods only pick a class, a method
 * name and a JNI signature; callVoid, callBool, callInt and callString do the work. Each opens a
 * CallFrame for the env and a local frame, resolves the method, converts the arguments with
 * toJava, calls, and checks for a Java exception before it uses the result. The frame's destructor
 * then frees the local references.
 */
#include "host/jni/JniHost.h"

#include "base/Log.h"
#include "host/Utf16.h"
#include "host/jni/JniEnv.h"

namespace janggi::host::jni {
namespace {

constexpr const char* kTag = "jni";
constexpr HostClass U = HostClass::JniMethods;
constexpr HostClass A = HostClass::AppActivity;
constexpr HostClass G = HostClass::GdprManager;

// One call's JNI context: the thread's env and a local-reference frame that
// frees the texts made for the call (an attached native thread would
// otherwise keep them until it exits).
class CallFrame {
  public:
    CallFrame() : m_env(currentEnv()) {
        // A failed push leaves an exception pending and no frame to pop. Setting m_env to null
        // then makes resolve return false and the destructor skip its pop.
        if (m_env != nullptr && m_env->PushLocalFrame(16) != 0) {
            clearException(m_env);
            m_env = nullptr;
        }
    }
    ~CallFrame() {
        // Passing null means no local reference outlives the frame, so whatever the caller needs
        // must be copied out before this runs.
        if (m_env != nullptr) m_env->PopLocalFrame(nullptr);
    }
    CallFrame(const CallFrame&) = delete;
    CallFrame& operator=(const CallFrame&) = delete;

    JNIEnv* env() const { return m_env; }

    // The class and static method, or false when either is missing.
    bool resolve(HostClass which, const char* name, const char* signature) {
        if (m_env == nullptr) return false;
        m_class = hostClass(m_env, which);
        if (m_class == nullptr) return false;
        m_method = m_env->GetStaticMethodID(m_class, name, signature);
        if (m_method == nullptr) {
            // A missing method raises NoSuchMethodError; left pending, it would break the next JNI
            // call on this thread.
            clearException(m_env);
            JLOG_DEBUG(kTag, "host has no method %s%s", name, signature);
            return false;
        }
        return true;
    }

    jclass cls() const { return m_class; }
    jmethodID method() const { return m_method; }

    // True when the Java side threw (the exception is cleared).
    bool threw(const char* name) const {
        if (!clearException(m_env)) return false;
        JLOG_WARN(kTag, "host method %s threw", name);
        return true;
    }

  private:
    JNIEnv* m_env;
    jclass m_class = nullptr;
    jmethodID m_method = nullptr;
};

jstring toJava(JNIEnv* env, const std::string& text) {
    // NewStringUTF expects modified UTF-8, which writes characters beyond U+FFFF differently, so
    // the text goes through UTF-16. An emoji of four UTF-8 bytes becomes two jchar units, and
    // size() counts those units.
    const std::u16string units = utf8ToUtf16(text);
    jstring result = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                    static_cast<jsize>(units.size()));
    // The Java method is then still called, with null in place of the text.
    if (result == nullptr) clearException(env);
    return result;
}

std::string fromJava(JNIEnv* env, jobject object) {
    if (object == nullptr) return {};
    auto text = static_cast<jstring>(object);
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (units == nullptr) {
        clearException(env);
        return {};
    }
    // The unit array need not end in a zero, so the length is passed; the copy lets the units be
    // released before the conversion.
    std::u16string copy(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(length));
    env->ReleaseStringChars(text, units);
    return utf16ToUtf8(copy);
}

// The overloads pick the width the signature needs: an int goes out as a 32-bit I, a std::int64_t
// as a 64-bit J. The JNI call is variadic, so nothing corrects a wrong width later.
jint toJava(JNIEnv*, int value) { return static_cast<jint>(value); }
jlong toJava(JNIEnv*, std::int64_t value) { return static_cast<jlong>(value); }

// The arguments must match the signature string in number, order and type, as the compiler does
// not compare the two.
template <typename... Args>
void callVoid(HostClass which, const char* name, const char* signature, const Args&... args) {
    CallFrame frame;
    if (!frame.resolve(which, name, signature)) return;
    frame.env()->CallStaticVoidMethod(frame.cls(), frame.method(), toJava(frame.env(), args)...);
    frame.threw(name);
}

template <typename... Args>
bool callBool(HostClass which, const char* name, const char* signature, const Args&... args) {
    CallFrame frame;
    if (!frame.resolve(which, name, signature)) return false;
    const jboolean result = frame.env()->CallStaticBooleanMethod(frame.cls(), frame.method(),
                                                                 toJava(frame.env(), args)...);
    // threw runs first so that a pending exception is cleared even when the result is false; after
    // a throw the result has no meaning.
    return !frame.threw(name) && result == JNI_TRUE;
}

template <typename... Args>
int callInt(HostClass which, const char* name, const char* signature, const Args&... args) {
    CallFrame frame;
    if (!frame.resolve(which, name, signature)) return 0;
    const jint result =
        frame.env()->CallStaticIntMethod(frame.cls(), frame.method(), toJava(frame.env(), args)...);
    // A throw and a missing method both give 0, so the caller cannot tell them from a Java method
    // that returned 0.
    return frame.threw(name) ? 0 : static_cast<int>(result);
}

template <typename... Args>
std::string callString(HostClass which, const char* name, const char* signature,
                       const Args&... args) {
    CallFrame frame;
    if (!frame.resolve(which, name, signature)) return {};
    const jobject result = frame.env()->CallStaticObjectMethod(frame.cls(), frame.method(),
                                                               toJava(frame.env(), args)...);
    if (frame.threw(name)) return {};
    // The result is a local reference in this frame; the std::string is built before the frame's
    // destructor pops it.
    return fromJava(frame.env(), result);
}

constexpr const char* kString = "()Ljava/lang/String;";
constexpr const char* kTakesString = "(Ljava/lang/String;)V";
// The int comes first, so goMarketApp and goUpdate pass store before appId.
constexpr const char* kTakesIntString = "(ILjava/lang/String;)V";

}  // namespace

void JniHost::showAd(int kind) { callVoid(U, "showAd", "(I)V", kind); }
void JniHost::hideAd() { callVoid(U, "hideAd", "()V"); }
int JniHost::showMidAd(int kind) { return callInt(U, "showMidAd", "(I)I", kind); }
void JniHost::hideMidAd() { callVoid(U, "hideMidAd", "()V"); }
void JniHost::showFullAd() { callVoid(U, "showFullAd", "()V"); }
void JniHost::showVideoAd() { callVoid(U, "showVideoAd", "()V"); }
bool JniHost::getAdmobRewardState() { return callBool(U, "getAdmobRewardState", "()Z"); }

void JniHost::sendTrackerScreenInfo(const std::string& screen) {
    callVoid(U, "sendTrackerScreenInfo", kTakesString, screen);
}
void JniHost::sendScreenname(const std::string& screen) {
    callVoid(U, "sendScreenname", kTakesString, screen);
}
void JniHost::sendTrackerInfo(const std::string& category, const std::string& action,
                              const std::string& label, const std::string& detail,
                              std::int64_t count) {
    // Four texts and one long: J takes count, whose std::int64_t type selects the jlong overload.
    callVoid(U, "sendTrackerInfo",
             "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V",
             category, action, label, detail, count);
}
void JniHost::sendAnalytics(const std::string& event, const std::string& paramsJson) {
    callVoid(U, "sendAnalytics", "(Ljava/lang/String;Ljava/lang/String;)V", event, paramsJson);
}
void JniHost::igaworksendsession() { callVoid(A, "igaworksendsession", "()V"); }

std::string JniHost::getCountry() { return callString(U, "getCountry", kString); }
std::string JniHost::getLanguage() { return callString(U, "getLanguage", kString); }
std::string JniHost::getDeviceUuid() { return callString(U, "getDeviceUuid", kString); }
bool JniHost::checkNet() { return callBool(U, "checkNet", "()Z"); }

void JniHost::goMarketApp(int store, const std::string& appId) {
    callVoid(U, "goMarketApp", kTakesIntString, store, appId);
}
void JniHost::goUpdate(int store, const std::string& appId) {
    callVoid(U, "goUpdate", kTakesIntString, store, appId);
}
void JniHost::goGoogleVelkor() { callVoid(U, "goGoogleVelkor", "()V"); }
void JniHost::goVelkorYouTube() { callVoid(U, "goVelkorYouTube", "()V"); }
void JniHost::openUrl(const std::string& url) { callVoid(U, "openUrl", kTakesString, url); }
void JniHost::goshare(int store) { callVoid(U, "goshare", "(I)V", store); }

std::string JniHost::vkPlayGameMessage(const std::string& commandJson) {
    // This call takes a text and returns one, which none of the shared signature constants
    // describes. An empty answer can be an empty reply or a failed call.
    return callString(A, "vkPlayGameMessage", "(Ljava/lang/String;)Ljava/lang/String;",
                      commandJson);
}

std::string JniHost::gdpr_getCountry() { return callString(G, "gdpr_getCountry", kString); }
std::string JniHost::gdpr_getLanguage() { return callString(G, "gdpr_getLanguage", kString); }
void JniHost::gdpr_openUrl(const std::string& url) {
    callVoid(G, "gdpr_openUrl", kTakesString, url);
}

void JniHost::vibrate(int ms) { callVoid(U, "vibrate", "(I)V", ms); }

}  // namespace janggi::host::jni
