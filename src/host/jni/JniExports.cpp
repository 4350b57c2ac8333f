// The library's entry points for the Java host: the load hook that records the
// VM and installs the Android host, and the exported callbacks of
// com.velkor.util.NativeMethods and com.velkor.util.AdmobReward. Each export
// converts its arguments and hands over to the platform-neutral callbacks
// (host/HostCallbacks.h). The second parameter is the Java class (static
// natives) or object the call came through; it is not used.
#include <jni.h>

#include <string>

#include "host/HostCallbacks.h"
#include "host/Utf16.h"
#include "host/jni/JniEnv.h"
#include "host/jni/JniHost.h"

namespace {

// Has static storage because Host::install is given its address: the object must stay alive until
// JNI_OnUnload installs null in its place.
janggi::host::jni::JniHost g_jniHost;

// Goes through the string's UTF-16 units instead of GetStringUTFChars, whose modified UTF-8 writes
// characters above U+FFFF as two three-byte surrogates where standard UTF-8 uses four bytes. A
// null env or text gives an empty string, so callbacks cannot tell null from empty.
std::string utf8Of(JNIEnv* env, jstring text) {
    if (env == nullptr || text == nullptr) return {};
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    // Null means the VM could not supply the characters and left an exception pending, which would
    // otherwise surface in the Java caller.
    if (units == nullptr) {
        janggi::host::jni::clearException(env);
        return {};
    }
    // The units are not zero-terminated, so the length bounds the copy, and the copy must be made
    // before the release.
    std::u16string copy(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(length));
    env->ReleaseStringChars(text, units);
    return janggi::host::utf16ToUtf8(copy);
}

}  // namespace

namespace cb = janggi::host::callbacks;

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    void* env = nullptr;
    // GetEnv does not attach the thread; it only reports the env of the one loading the library.
    // JNI_ERR makes the load fail.
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    janggi::host::jni::setJavaVm(vm, static_cast<JNIEnv*>(env));
    // Installed after the VM is recorded, since JniHost calls get their env from currentEnv, which
    // is null until then.
    janggi::host::Host::install(&g_jniHost);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) env = nullptr;
    // Undoes JNI_OnLoad in reverse: the host is taken out before the VM and the class references
    // its calls depend on are dropped.
    janggi::host::Host::install(nullptr);
    janggi::host::jni::clearJavaVm(static_cast<JNIEnv*>(env));
}

// The VM binds these functions by name, so package, class and method are spelled out in each
// symbol; renaming either side alone leaves the Java native method unlinked.
JNIEXPORT void JNICALL Java_com_velkor_util_NativeMethods_NativeVkPlayGameMessageEnd(JNIEnv* env,
                                                                                     jobject,
                                                                                     jstring text) {
    cb::NativeVkPlayGameMessageEnd(utf8Of(env, text));
}

JNIEXPORT void JNICALL Java_com_velkor_util_NativeMethods_NativeSetSoundMuteOn(JNIEnv*, jobject) {
    cb::NativeSetSoundMuteOn();
}

JNIEXPORT void JNICALL Java_com_velkor_util_NativeMethods_NativeSetSoundMuteOff(JNIEnv*, jobject) {
    cb::NativeSetSoundMuteOff();
}

JNIEXPORT void JNICALL Java_com_velkor_util_NativeMethods_NativeSetSoundResume(JNIEnv*, jobject) {
    cb::NativeSetSoundResume();
}

JNIEXPORT void JNICALL Java_com_velkor_util_NativeMethods_NativeSetPause(JNIEnv*, jobject) {
    cb::NativeSetPause();
}

JNIEXPORT void JNICALL Java_com_velkor_util_NativeMethods_NativeGoEnd(JNIEnv*, jobject) {
    cb::NativeGoEnd();
}

JNIEXPORT void JNICALL Java_com_velkor_util_NativeMethods_NativeContinueGame(JNIEnv*, jobject,
                                                                             jboolean agree) {
    cb::NativeContinueGame(agree == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_velkor_util_NativeMethods_NativeCountryCode(JNIEnv*, jobject,
                                                                            jint code) {
    cb::NativeCountryCode(static_cast<int>(code));
}

JNIEXPORT void JNICALL Java_com_velkor_util_NativeMethods_NativeSetCloudReset(JNIEnv*, jobject,
                                                                              jboolean reset) {
    cb::NativeSetCloudReset(reset == JNI_TRUE);
}

JNIEXPORT jboolean JNICALL Java_com_velkor_util_NativeMethods_NativeGetCloudReset(JNIEnv*,
                                                                                  jobject) {
    return cb::NativeGetCloudReset() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_velkor_util_AdmobReward_NativeVideoSet(JNIEnv*, jobject,
                                                                       jboolean ready) {
    cb::NativeVideoSet(ready == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_velkor_util_AdmobReward_NativeVideoReward(JNIEnv*, jobject,
                                                                          jint amount) {
    cb::NativeVideoReward(static_cast<int>(amount));
}

}  // extern "C"
