// The Java VM the game runs in, and a JNIEnv for whichever thread needs one.
// The VM is recorded when the library is loaded. A thread the VM does not know
// (the AI worker, the online service thread) is attached on its first call and
// detached automatically when it exits. The three host classes are looked up
// once at load time and kept as global references, because class lookup from
// an attached native thread only sees the system class loader (on Android it
// would not find the app's classes).
//
// Thread: any, after `setJavaVm` ran (in JNI_OnLoad).
#pragma once

#include <jni.h>

namespace janggi::host::jni {

enum class HostClass { JniMethods, AppActivity, GdprManager };

// Records the VM and resolves the host classes with `env` (a JVM thread's).
void setJavaVm(JavaVM* vm, JNIEnv* env);
// Forgets the VM and releases the class references (JNI_OnUnload).
void clearJavaVm(JNIEnv* env);

// The env of the calling thread, attaching it when needed; null when no VM is
// recorded or attaching fails.
JNIEnv* currentEnv();

// The global reference of a host class; null when the class was not found (at
// load time or on a later try from a JVM thread).
jclass hostClass(JNIEnv* env, HostClass which);

// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env);

}  // namespace janggi::host::jni
