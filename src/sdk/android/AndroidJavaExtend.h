#pragma once
// Small JNI helpers: the calling thread's environment, strings both ways (through UTF-16, so
// characters outside the basic plane survive), exception clearing, and XCallStatic, a logged
// call of a static Java method taking strings. Compiled only in an Android build.
#include <jni.h>

#include <string>
#include <vector>

namespace Vuxa::jni {

// The environment of the calling thread, attaching it to the VM when needed; none without a VM.
JNIEnv* Env(JavaVM* vm);
jstring ToJava(JNIEnv* env, const std::string& utf8);
std::string FromJava(JNIEnv* env, jstring s);
// Logs and clears a pending Java exception; true when there was one.
bool ClearException(JNIEnv* env, const std::string& what);

}  // namespace Vuxa::jni

namespace Vuxa {

class AndroidJavaExtend {
 public:
  // Calls the static method `funcName` (taking only strings, returning nothing) of `javaClass`,
  // logging "CallJava function <name> start, params: <params>" and "... end".
  static void XCallStatic(JNIEnv* env, jclass javaClass, const std::string& funcName,
                          const std::vector<std::string>& parms);
  // The same for a method returning a string; logs "CallJava function {0} end, return: {1}".
  static std::string XCallStaticString(JNIEnv* env, jclass javaClass, const std::string& funcName,
                                       const std::vector<std::string>& parms);
};

}  // namespace Vuxa
