// Android back-end of the survey wall (compiled only in an Android build).
#include "engine/android/SurveyWallAndroid.h"

#include <jni.h>

#include <mutex>
#include <string>

#include "engine/Log.h"

namespace engine {
namespace {

// JNI descriptor for one String argument and no result. CallStatic looks up every method with it,
// so a bridge method of another shape needs its own call path.
constexpr const char* kStringArg = "(Ljava/lang/String;)V";

// Holds the VM and the bridge class for the whole process. Attach fills them in once, and the lock
// covers them because Java may attach on one thread while another asks or calls.
class JavaSide {
 public:
  static JavaSide& Get() {
    static JavaSide side;
    return side;
  }
  void Attach(JNIEnv* env, jclass cls) {
    std::lock_guard lock(mutex_);
    // The first attach wins; a repeated one would otherwise leave the earlier global reference
    // behind.
    if (bridge_) return;
    if (env->GetJavaVM(&vm_) != JNI_OK) return;
    // The class passed in is a local reference that ends with the native call, hence the global
    // one. It is set after the VM, so a non-null bridge means the VM is known too.
    bridge_ = static_cast<jclass>(env->NewGlobalRef(cls));
  }
  bool Attached() const {
    std::lock_guard lock(mutex_);
    return bridge_ != nullptr;
  }
  // Calls one of the bridge's static methods taking a string, on the calling thread.
  void CallStatic(const char* method, const std::string& arg) const {
    JavaVM* vm;
    jclass cls;
    {
      // Only the copying is done under the lock. Java code run further down may come back into
      // Attach or Attached on this thread, which would deadlock on a mutex still held.
      std::lock_guard lock(mutex_);
      vm = vm_;
      cls = bridge_;
    }
    JNIEnv* env = Env(vm);
    if (!env || !cls) {
      log::Error(std::string("survey wall: Java is unreachable, ") + method + " is not sent");
      return;
    }
    jmethodID id = env->GetStaticMethodID(cls, method, kStringArg);
    // A missing method leaves an exception pending as well as a null id. The exception is tested
    // first so that it is cleared in either case, as most JNI calls are not allowed while one is
    // pending.
    if (ClearException(env, method) || !id) return;
    // Tokens, placement ids and account ids are ASCII, which modified UTF-8 carries unchanged.
    jstring s = env->NewStringUTF(arg.c_str());
    if (ClearException(env, method) || !s) return;
    env->CallStaticVoidMethod(cls, id, s);
    ClearException(env, method);
    // A native thread attached to the VM has no Java frame to return to, so local references would
    // pile up there without this.
    env->DeleteLocalRef(s);
  }

  // Copies the text, so the result outlives the Java string; null becomes an empty string. A
  // U+0000 inside arrives as two non-zero bytes in modified UTF-8, so the copy is not cut short
  // there.
  static std::string FromJava(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
  }

 private:
  static JNIEnv* Env(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    // Succeeds on a thread the VM already knows; another thread is attached below and takes this
    // path from then on.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
#ifdef __ANDROID__
    // The NDK's header takes JNIEnv**, the desktop JDK's void**.
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
#endif
    return env;
  }
  // Returns true when an exception was pending, which tells the caller that the JNI call before it
  // failed.
  static bool ClearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    log::Error(std::string("survey wall: Java exception in ") + what);
    return true;
  }

  mutable std::mutex mutex_;
  JavaVM* vm_ = nullptr;
  jclass bridge_ = nullptr;
};

// Keeps no state of its own. The names must match the bridge's static methods letter for letter: a
// mismatch shows up only at run time, as a logged exception, and the caller is not told.
class AndroidSurveyWall : public SurveyWallBackend {
 public:
  void Configure(const std::string& apiToken) override { JavaSide::Get().CallStatic("configure", apiToken); }
  void SetUserIdentifier(const std::string& userIdentifier) override {
    JavaSide::Get().CallStatic("setUserIdentifier", userIdentifier);
  }
  void InitPlacement(const std::string& placementId) override {
    JavaSide::Get().CallStatic("initPlacement", placementId);
  }
  void ShowSurveyWall(const SurveyPlacement& placement) override {
    JavaSide::Get().CallStatic("showSurveyWall", placement.id);
  }
};

// Must run on the thread that owns env, during the native call, while the id reference is still
// valid.
SurveyPlacement Placement(JNIEnv* env, jstring id, jint code, jboolean hasSurvey) {
  return {JavaSide::FromJava(env, id), static_cast<int>(code), hasSurvey == JNI_TRUE};
}

}  // namespace

// The bridge class is never let go once attached, so a back-end made here keeps its way to Java.
std::unique_ptr<SurveyWallBackend> MakeAndroidSurveyWall() {
  if (!JavaSide::Get().Attached()) return nullptr;
  return std::make_unique<AndroidSurveyWall>();
}

}  // namespace engine

// The VM finds this function by its name, built from the Java package, class and method, so a
// rename has to be made on both sides. C linkage keeps the name unmangled.
extern "C" JNIEXPORT void JNICALL Java_com_zanbury_rails_SurveyWallBridge_nativeAttach(JNIEnv* env, jclass cls) {
  engine::JavaSide::Get().Attach(env, cls);
}

extern "C" JNIEXPORT void JNICALL Java_com_zanbury_rails_SurveyWallBridge_nativeOnPlacementReady(JNIEnv* env,
                                                                                                 jclass /*cls*/,
                                                                                                 jstring id, jint code,
                                                                                                 jboolean hasSurvey) {
  engine::SurveyWall::Get().PostPlacementReady(engine::Placement(env, id, code, hasSurvey));
}

extern "C" JNIEXPORT void JNICALL Java_com_zanbury_rails_SurveyWallBridge_nativeOnOpened(JNIEnv* env, jclass /*cls*/,
                                                                                         jstring id, jint code,
                                                                                         jboolean hasSurvey) {
  engine::SurveyWall::Get().PostOpened(engine::Placement(env, id, code, hasSurvey));
}

extern "C" JNIEXPORT void JNICALL Java_com_zanbury_rails_SurveyWallBridge_nativeOnDismissed(JNIEnv* env, jclass /*cls*/,
                                                                                            jstring id, jint code,
                                                                                            jboolean hasSurvey) {
  engine::SurveyWall::Get().PostDismissed(engine::Placement(env, id, code, hasSurvey));
}

extern "C" JNIEXPORT void JNICALL Java_com_zanbury_rails_SurveyWallBridge_nativeOnReward(JNIEnv* env, jclass /*cls*/,
                                                                                         jint amount,
                                                                                         jstring currency) {
  // A null currency is passed on as an empty string.
  engine::SurveyWall::Get().PostReward({static_cast<int>(amount), engine::JavaSide::FromJava(env, currency)});
}
