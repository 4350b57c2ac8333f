/*
 * Keeps the process-wide VM pointer and three class references, and hands each calling thread an
 * env. setJavaVm fills both, currentEnv and hostClass read them, and clearJavaVm empties them. The
 * VM pointer is atomic, the class table is guarded by g_classLock, and a pthread key carries the
 * detach at thread exit.
 */
#include "host/jni/JniEnv.h"

#include <pthread.h>

#include <atomic>
#include <mutex>

#include "base/Log.h"

namespace janggi::host::jni {
namespace {

constexpr const char* kTag = "jni";

struct ClassSlot {
    const char* name;
    jclass ref;
};

std::atomic<JavaVM*> g_vm{nullptr};
std::mutex g_classLock;
// Row order must match the HostClass enumerators, since hostClass uses the enum value as the
// index: AppActivity is 1, the second row.
ClassSlot g_classes[] = {
    {"com/velkor/util/JniMethods", nullptr},
    {"com/velkor/hexaplay/AppActivity", nullptr},
    {"com/velkor/util/GdprManager", nullptr},
};

pthread_key_t g_detachKey;
pthread_once_t g_detachOnce = PTHREAD_ONCE_INIT;

// Runs at the exit of every thread this library attached.
void detachAtThreadExit(void*) {
    JavaVM* vm = g_vm.load();
    if (vm != nullptr) vm->DetachCurrentThread();
}

void makeDetachKey() { pthread_key_create(&g_detachKey, detachAtThreadExit); }

jclass findGlobal(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (local == nullptr) {
        // A failed lookup leaves a Java exception pending, and setJavaVm goes on to look up the
        // next class with the same env.
        clearException(env);
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

}  // namespace

bool clearException(JNIEnv* env) {
    if (env == nullptr || env->ExceptionCheck() == JNI_FALSE) return false;
    env->ExceptionClear();
    return true;
}

void setJavaVm(JavaVM* vm, JNIEnv* env) {
    g_vm.store(vm);
    // currentEnv stores a value under this key, so the key must exist first; pthread_once keeps a
    // second call from creating another.
    pthread_once(&g_detachOnce, makeDetachKey);
    std::lock_guard<std::mutex> lock(g_classLock);
    for (ClassSlot& slot : g_classes) {
        if (slot.ref == nullptr) slot.ref = findGlobal(env, slot.name);
        if (slot.ref == nullptr) JLOG_WARN(kTag, "host class %s not found", slot.name);
    }
}

void clearJavaVm(JNIEnv* env) {
    {
        std::lock_guard<std::mutex> lock(g_classLock);
        for (ClassSlot& slot : g_classes) {
            if (slot.ref != nullptr && env != nullptr) env->DeleteGlobalRef(slot.ref);
            slot.ref = nullptr;
        }
    }
    g_vm.store(nullptr);
}

JNIEnv* currentEnv() {
    JavaVM* vm = g_vm.load();
    if (vm == nullptr) return nullptr;
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    // A thread the VM already knows returns here without a key value, so a Java thread is not
    // detached by this code at its exit.
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    if (state != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("janggi-native"), nullptr};
    if (vm->AttachCurrentThread(&env, &args) != JNI_OK) {
        JLOG_WARN(kTag, "could not attach a native thread to the VM");
        return nullptr;
    }
    // Any non-null value makes the key's destructor run when the thread exits.
    pthread_setspecific(g_detachKey, vm);
    return static_cast<JNIEnv*>(env);
}

jclass hostClass(JNIEnv* env, HostClass which) {
    ClassSlot& slot = g_classes[static_cast<int>(which)];
    std::lock_guard<std::mutex> lock(g_classLock);
    if (slot.ref == nullptr && env != nullptr) slot.ref = findGlobal(env, slot.name);
    return slot.ref;
}

}  // namespace janggi::host::jni
