// Android back-end of the SDK channel (compiled only in an Android build).
#include "sdk/android/AndroidPlugin.h"

#include <jni.h>

#include <string>

#include "engine/Log.h"
#include "sdk/android/AndroidJavaExtend.h"

namespace Vuxa {
namespace {

constexpr const char* kPluginClass = "com/vek/sdk/VEKHostPlugin";

// The plug-in's class is looked up once on the Java thread that loads the library: classes of
// the application are not visible to FindClass on threads the game starts itself.
class JavaHost {
 public:
  static JavaHost& Get() {
    static JavaHost host;
    return host;
  }
  void Load(JavaVM* vm) {
    vm_ = vm;
    JNIEnv* env = jni::Env(vm_);
    if (!env) return;
    jclass local = env->FindClass(kPluginClass);
    if (jni::ClearException(env, "FindClass com.vek.sdk.VEKHostPlugin") || !local) return;
    plugin_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    send_ = env->GetStaticMethodID(plugin_, "sendMessage", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    if (jni::ClearException(env, "GetStaticMethodID sendMessage")) send_ = nullptr;
  }
  JavaVM* vm() const { return vm_; }
  jclass plugin() const { return plugin_; }
  jmethodID send() const { return send_; }

 private:
  JavaVM* vm_ = nullptr;
  jclass plugin_ = nullptr;
  jmethodID send_ = nullptr;
};

class AndroidPlugin : public engine::NativePlugin {
 public:
  void sendMessage(const std::string& callId, const std::string& api, const std::string& paramsJson) override {
    JavaHost& host = JavaHost::Get();
    JNIEnv* env = jni::Env(host.vm());
    if (!env || !host.plugin() || !host.send()) {
      engine::log::Error("native plug-in is unreachable, call " + api + "." + callId + " is not sent");
      return;
    }
    jstring a = jni::ToJava(env, callId);
    jstring b = jni::ToJava(env, api);
    jstring c = jni::ToJava(env, paramsJson);
    env->CallStaticVoidMethod(host.plugin(), host.send(), a, b, c);
    jni::ClearException(env, "sendMessage " + api + "." + callId);
    env->DeleteLocalRef(a);
    env->DeleteLocalRef(b);
    env->DeleteLocalRef(c);
  }
};

}  // namespace

std::unique_ptr<engine::NativePlugin> MakeAndroidPlugin() {
  JavaHost& host = JavaHost::Get();
  if (!host.vm() || !host.plugin() || !host.send()) return nullptr;
  return std::make_unique<AndroidPlugin>();
}

}  // namespace Vuxa

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  Vuxa::JavaHost::Get().Load(vm);
  return JNI_VERSION_1_6;
}

// The Java side's answer road: GameBridge.nativeSendMessage(target, method, message), called by
// the plug-in on any thread; the engine delivers it on the main thread.
extern "C" JNIEXPORT void JNICALL Java_com_zanbury_rails_GameBridge_nativeSendMessage(JNIEnv* env, jclass /*cls*/,
                                                                                      jstring target, jstring method,
                                                                                      jstring message) {
  engine::NativeBridge::Get().Post(Vuxa::jni::FromJava(env, target), Vuxa::jni::FromJava(env, method),
                                   Vuxa::jni::FromJava(env, message));
}
