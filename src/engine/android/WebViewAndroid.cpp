// The Android back-end of the web view (compiled only in an Android build). The system web view is
// wrapped by the Java class com.zanbury.rails.WebViewBridge, one instance per view id:
//   static void create(int id, String[] schemes)      // hidden, full screen, JavaScript off
//   static void load(int id, String url)
//   static void show(int id, boolean fade, int edge, float duration)
//   static void hide(int id)
//   static void destroy(int id)
//   static String url(int id)
// and reports through its native methods (any thread; queued to the main thread here):
//   nativeOnPageFinished(int id, int statusCode, String url)
//   nativeOnPageError(int id, int errorCode, String message)
//   nativeOnMessage(int id, String rawMessage)          // an address of one of the view's schemes
//   nativeShouldClose(int id) -> boolean                // the back key; asked on the main thread
#include <jni.h>

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/WebView.h"

namespace engine {
namespace {

JavaVM* g_vm = nullptr;
jclass g_bridge = nullptr;

JNIEnv* Env() {
  JNIEnv* env = nullptr;
  if (!g_vm || g_vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
  return env;
}

std::string FromJava(JNIEnv* env, jstring s) {
  if (!s) return {};
  const char* chars = env->GetStringUTFChars(s, nullptr);
  std::string out(chars ? chars : "");
  if (chars) env->ReleaseStringUTFChars(s, chars);
  return out;
}

class AndroidWebView;

// Views by id, and the events waiting for the main thread.
struct Registry {
  std::mutex mutex;
  std::map<int, Weak<WebView>> views;
  std::deque<std::function<void()>> events;
  int nextId = 1;
  int systemId = 0;

  static Registry& Get() {
    static Registry r;
    return r;
  }
  void Post(std::function<void()> fn) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(fn));
  }
  void Pump() {
    std::deque<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex);
      batch.swap(events);
    }
    for (auto& fn : batch) fn();
  }
  WebView* Find(int id) {
    std::lock_guard lock(mutex);
    auto it = views.find(id);
    return it == views.end() ? nullptr : it->second.Get();
  }
};

class AndroidWebView : public WebViewBackend {
 public:
  explicit AndroidWebView(WebView& view) : id_(0) {
    auto& reg = Registry::Get();
    {
      std::lock_guard lock(reg.mutex);
      id_ = reg.nextId++;
      reg.views[id_].Reset(&view);
    }
    if (!reg.systemId) reg.systemId = Engine::Get().AddSystem(FrameStage::PreUpdate, [] { Registry::Get().Pump(); });
    Call("create", "(I[Ljava/lang/String;)V", [&](JNIEnv* env, jmethodID m) {
      jobjectArray none = env->NewObjectArray(0, env->FindClass("java/lang/String"), nullptr);
      env->CallStaticVoidMethod(g_bridge, m, id_, none);
    });
  }
  ~AndroidWebView() override {
    Call("destroy", "(I)V", [&](JNIEnv* env, jmethodID m) { env->CallStaticVoidMethod(g_bridge, m, id_); });
    auto& reg = Registry::Get();
    std::lock_guard lock(reg.mutex);
    reg.views.erase(id_);
  }

  void Load(const std::string& url) override {
    WebView* v = Registry::Get().Find(id_);
    if (v && v->IsOwnScheme(url)) {
      v->ReportMessage(url);
      return;
    }
    Call("load", "(ILjava/lang/String;)V", [&](JNIEnv* env, jmethodID m) {
      jstring s = env->NewStringUTF(url.c_str());
      env->CallStaticVoidMethod(g_bridge, m, id_, s);
      env->DeleteLocalRef(s);
    });
  }
  void Show(bool fade, WebViewEdge edge, float duration) override {
    Call("show", "(IZIF)V", [&](JNIEnv* env, jmethodID m) {
      env->CallStaticVoidMethod(g_bridge, m, id_, static_cast<jboolean>(fade), static_cast<jint>(edge), duration);
    });
  }
  void Hide() override {
    Call("hide", "(I)V", [&](JNIEnv* env, jmethodID m) { env->CallStaticVoidMethod(g_bridge, m, id_); });
  }
  std::string Url() const override {
    std::string out;
    Call("url", "(I)Ljava/lang/String;", [&](JNIEnv* env, jmethodID m) {
      out = FromJava(env, static_cast<jstring>(env->CallStaticObjectMethod(g_bridge, m, id_)));
    });
    return out;
  }

 private:
  template <class Fn>
  static void Call(const char* name, const char* sig, Fn&& fn) {
    JNIEnv* env = Env();
    if (!env || !g_bridge) {
      log::Warn(std::string("WebView: the Android bridge is not attached; ") + name + " skipped");
      return;
    }
    jmethodID m = env->GetStaticMethodID(g_bridge, name, sig);
    if (!m) return;
    fn(env, m);
  }
  int id_;
};

}  // namespace

std::unique_ptr<WebViewBackend> MakeWebViewBackend(WebView& view) { return std::make_unique<AndroidWebView>(view); }

}  // namespace engine

extern "C" JNIEXPORT void JNICALL Java_com_zanbury_rails_WebViewBridge_nativeAttach(JNIEnv* env, jclass cls) {
  env->GetJavaVM(&engine::g_vm);
  engine::g_bridge = static_cast<jclass>(env->NewGlobalRef(cls));
}

extern "C" JNIEXPORT void JNICALL Java_com_zanbury_rails_WebViewBridge_nativeOnPageFinished(JNIEnv* env, jclass,
                                                                                            jint id, jint status,
                                                                                            jstring url) {
  std::string u = engine::FromJava(env, url);
  engine::Registry::Get().Post([id, status, u] {
    if (auto* v = engine::Registry::Get().Find(id)) v->ReportPageFinished(status, u);
  });
}

extern "C" JNIEXPORT void JNICALL Java_com_zanbury_rails_WebViewBridge_nativeOnPageError(JNIEnv* env, jclass, jint id,
                                                                                         jint code, jstring message) {
  std::string m = engine::FromJava(env, message);
  engine::Registry::Get().Post([id, code, m] {
    if (auto* v = engine::Registry::Get().Find(id)) v->ReportPageError(code, m);
  });
}

extern "C" JNIEXPORT void JNICALL Java_com_zanbury_rails_WebViewBridge_nativeOnMessage(JNIEnv* env, jclass, jint id,
                                                                                       jstring raw) {
  std::string r = engine::FromJava(env, raw);
  engine::Registry::Get().Post([id, r] {
    if (auto* v = engine::Registry::Get().Find(id)) v->ReportMessage(r);
  });
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_zanbury_rails_WebViewBridge_nativeShouldClose(JNIEnv*, jclass, jint id) {
  auto* v = engine::Registry::Get().Find(id);
  return static_cast<jboolean>(v && v->onShouldClose ? v->onShouldClose() : JNI_TRUE);
}
