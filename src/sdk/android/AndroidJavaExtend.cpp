/*
 * Calls static Java methods that take strings, and does the string conversion and exception
 * handling such a call needs. A call logs its start, looks the method up by a signature built from
 * the argument count, turns the arguments into local references, invokes the method, clears a
 * thrown exception and releases the references. Text passes through UTF-16 in both directions,
 * with U+FFFD standing in for malformed input. A Java failure ends in the error log and an empty
 * result, not in a C++ exception. Callers pass a non-null environment that belongs to the current
 * thread.
 */
#include "sdk/android/AndroidJavaExtend.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "sdk/LogMask.h"

namespace Vuxa::jni {

// The result is valid only on the calling thread, so fetch it again on another thread rather than
// storing it. Null means there is no VM or the attach failed.
JNIEnv* Env(JavaVM* vm) {
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  // Succeeds when the thread is already attached; only other threads go on to the attach below.
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
#ifdef __ANDROID__
  // The NDK's header takes JNIEnv**, the desktop JDK's void**.
  if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
#endif
  return env;
}

// Decodes the UTF-8 by hand and returns a new local reference, which the caller has to delete.
jstring ToJava(JNIEnv* env, const std::string& utf8) {
  // NewStringUTF wants modified UTF-8 and rejects four-byte sequences, so go through UTF-16.
  std::u16string u16;
  // Enough for any input: a byte yields at most one unit, and a four-byte sequence yields two.
  u16.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp = 0xFFFD;
    // The lead byte's high bits give the sequence length: 0xE2 >> 4 is 0xE, so three bytes. Stray
    // continuation bytes and 0xF8 upwards get 0.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Keeps the loop below from reading past the end. A sequence cut short, such as E2 82 at the
    // end, becomes one U+FFFD per byte.
    if (len == 0 || i + len > utf8.size()) {
      ++i;
    } else {
      // Keeps the payload bits of the lead byte; each continuation byte then adds six. E2 82 AC
      // goes 0x2, 0x82, 0x20AC.
      cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
      bool ok = true;
      for (size_t k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
        if ((cc & 0xC0) != 0x80) ok = false;
        cp = (cp << 6) | (cc & 0x3F);
      }
      if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
      // After a bad continuation byte only the lead is skipped, so the byte that broke the
      // sequence is read again: E2 41 42 gives U+FFFD, "A", "B".
      i += ok ? len : 1;
    }
    if (cp >= 0x10000) {
      // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and
      // lower bits 0x200 give DE00.
      cp -= 0x10000;
      u16.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      u16.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      u16.push_back(static_cast<char16_t>(cp));
    }
  }
  // The length is passed explicitly, so a zero character inside the text does not end it.
  return env->NewString(reinterpret_cast<const jchar*>(u16.data()), static_cast<jsize>(u16.size()));
}

// A null string, or characters the VM cannot provide, gives an empty result. The reference stays
// the caller's to delete.
std::string FromJava(JNIEnv* env, jstring s) {
  if (!s) return {};
  jsize n = env->GetStringLength(s);
  const jchar* chars = env->GetStringChars(s, nullptr);
  if (!chars) return {};
  std::string out;
  out.reserve(static_cast<size_t>(n));
  for (jsize i = 0; i < n; ++i) {
    char32_t cp = chars[i];
    // The test of i + 1 comes before the read of the next unit, so a high surrogate at the very
    // end falls through to the replacement branch.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
      // Reverses the split in ToJava: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      // Three-byte form: 0x20AC is written as E2 82 AC.
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  env->ReleaseStringChars(s, chars);
  return out;
}

bool ClearException(JNIEnv* env, const std::string& what) {
  if (!env->ExceptionCheck()) return false;
  // Has to precede ExceptionClear, since it prints the exception that is still pending.
  env->ExceptionDescribe();
  env->ExceptionClear();
  engine::log::Error("Java exception in " + what);
  return true;
}

}  // namespace Vuxa::jni

namespace Vuxa {
namespace {

// Builds a JNI method descriptor: n = 2 with "V" gives "(Ljava/lang/String;Ljava/lang/String;)V".
std::string Signature(size_t n, const char* ret) {
  std::string sig = "(";
  for (size_t i = 0; i < n; ++i) sig += "Ljava/lang/String;";
  return sig + ")" + ret;
}

// Each parameter goes through MaskedLogText on its own, and the results are run together without a
// separator.
std::string Joined(const std::vector<std::string>& parms) {
  std::string all;
  for (const auto& p : parms) all += MaskedLogText(p);
  return all;
}

// Arguments as Java strings (an empty array when there are none).
std::vector<jvalue> JavaArgs(JNIEnv* env, const std::vector<std::string>& parms) {
  std::vector<jvalue> args(parms.size());
  for (size_t i = 0; i < parms.size(); ++i) args[i].l = jni::ToJava(env, parms[i]);
  return args;
}

// On a thread attached from native code, local references otherwise pile up until it detaches.
void Release(JNIEnv* env, std::vector<jvalue>& args) {
  for (auto& a : args) env->DeleteLocalRef(a.l);
}

}  // namespace

void AndroidJavaExtend::XCallStatic(JNIEnv* env, jclass javaClass, const std::string& funcName,
                                    const std::vector<std::string>& parms) {
  engine::log::Info("CallJava function " + funcName + " start, params: " + Joined(parms));
  jmethodID m = env->GetStaticMethodID(javaClass, funcName.c_str(), Signature(parms.size(), "V").c_str());
  // A failed lookup leaves a Java exception pending, which must be cleared before further JNI
  // calls. The call is then skipped, but the end line is still logged.
  if (!jni::ClearException(env, "GetStaticMethodID " + funcName) && m) {
    auto args = JavaArgs(env, parms);
    env->CallStaticVoidMethodA(javaClass, m, args.data());
    jni::ClearException(env, funcName);
    Release(env, args);
  }
  engine::log::Info("CallJava function " + funcName + " end");
}

// The result is empty after a failed lookup, a Java exception or a null return, so callers cannot
// tell these from a method that returned an empty string.
std::string AndroidJavaExtend::XCallStaticString(JNIEnv* env, jclass javaClass, const std::string& funcName,
                                                 const std::vector<std::string>& parms) {
  engine::log::Info("CallJava function " + funcName + " start, params: " + Joined(parms));
  std::string result;
  jmethodID m = env->GetStaticMethodID(javaClass, funcName.c_str(),
                                       Signature(parms.size(), "Ljava/lang/String;").c_str());
  if (!jni::ClearException(env, "GetStaticMethodID " + funcName) && m) {
    auto args = JavaArgs(env, parms);
    auto ret = static_cast<jstring>(env->CallStaticObjectMethodA(javaClass, m, args.data()));
    // The exception check comes first because the returned reference means nothing once the method
    // has thrown.
    if (!jni::ClearException(env, funcName) && ret) {
      result = jni::FromJava(env, ret);
      env->DeleteLocalRef(ret);
    }
    Release(env, args);
  }
  engine::log::Info(fmt::format("CallJava function {0} end, return: {1}", funcName, MaskedLogText(result)));
  return result;
}

}  // namespace Vuxa
