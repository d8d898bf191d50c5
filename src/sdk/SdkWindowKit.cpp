/*
 * Stateless helpers that windows call with whatever controls they have found, so a null button,
 * text or object is passed over quietly. Argument reads check the index first and then the stored
 * type, and give an empty result instead of failing. Place logging works in two steps: LogPlaces
 * keeps names and weak references for the delay, then PlacesLine looks at the controls as they are
 * at that moment.
 */
#include "sdk/SdkWindowKit.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/SoundMgr.h"

namespace Vuxa {

void SdkWindowKit::PlayClick() { SoundMgr::Instance()->PlaySound("click"); }

void SdkWindowKit::Hook(engine::Button* button, const void* owner, std::function<void()> onClick) {
  if (button) button->onClick.AddListener(std::move(onClick), owner);
}

void SdkWindowKit::Unhook(engine::Button* button, const void* owner) {
  if (button) button->onClick.RemoveListeners(owner);
}

void SdkWindowKit::SetText(engine::Text* text, std::string str) {
  if (text) text->SetText(std::move(str));
}

void SdkWindowKit::SetActive(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

std::string SdkWindowKit::CentsText(int64_t cents) {
  // In double precision every amount of cents an int holds keeps its last digit.
  char buf[64];
  // With no precision given, to_chars writes the fewest digits that read back as the same double,
  // so no zeros are padded: 1999 gives "19.99" and 500 gives "5".
  auto r = std::to_chars(buf, buf + sizeof(buf), static_cast<double>(cents) / 100.0, std::chars_format::fixed);
  return r.ec == std::errc{} ? std::string(buf, r.ptr) : "0";
}

engine::Text* SdkWindowKit::TextIn(engine::GameObject* root, const char* path) {
  engine::GameObject* go = root ? root->Find(path) : nullptr;
  return go ? go->GetComponent<engine::Text>() : nullptr;
}

void SdkWindowKit::ClearChildren(engine::GameObject* list) {
  if (!list) return;
  // From the last child down, because each SetParent(nullptr) shortens the list; counting up would
  // skip the child that slides into the freed index.
  for (int i = list->transform().childCount() - 1; i >= 0; --i)
    if (engine::Transform* t = list->transform().GetChild(i)) {
      engine::GameObject* child = t->gameObject();
      // Out of the list at once: a refill in the same frame starts from an empty list.
      t->SetParent(nullptr, false);
      child->SetActive(false);
      engine::GameObject::Destroy(child);
    }
}

bool SdkWindowKit::Has(const MsgArgs& parms, size_t i) {
  if (i >= parms.size() || std::holds_alternative<std::monostate>(parms[i])) return false;
  if (const auto* a = std::get_if<std::any>(&parms[i])) return a->has_value() && a->type() != typeid(std::nullptr_t);
  return true;
}

std::optional<int64_t> SdkWindowKit::IntAt(const MsgArgs& parms, size_t i) {
  if (i >= parms.size()) return std::nullopt;
  if (const auto* p = std::get_if<int32_t>(&parms[i])) return *p;
  if (const auto* p = std::get_if<int64_t>(&parms[i])) return *p;
  return std::nullopt;
}

std::optional<double> SdkWindowKit::NumberAt(const MsgArgs& parms, size_t i) {
  if (i >= parms.size()) return std::nullopt;
  // The branch is chosen at compile time for each stored type, since a cast to double would not
  // compile for a string. An int64_t beyond 2^53 may be rounded.
  return std::visit(
      [](const auto& v) -> std::optional<double> {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t> || std::is_same_v<V, float> ||
                      std::is_same_v<V, double>)
          return static_cast<double>(v);
        else
          return std::nullopt;
      },
      parms[i]);
}

// Points into `parms`, so it may be used only while that argument stays in place; an index past
// the end and a value of another type both give null.
const std::string* SdkWindowKit::StringAt(const MsgArgs& parms, size_t i) {
  return i < parms.size() ? std::get_if<std::string>(&parms[i]) : nullptr;
}

std::string SdkWindowKit::PlacesLine(const std::string& what, const std::vector<Place>& places) {
  std::string line = "UI places " + what + ":";
  engine::LayoutGroup::ArrangeAll(engine::Engine::Get().scene());  // lists filled this frame are placed
  for (const Place& p : places) {
    engine::GameObject* go = p.go.Get();
    if (!go || !go->activeInHierarchy()) continue;
    engine::Canvas* root = nullptr;
    // Climbs to the top and overwrites `root` at each Canvas, so the outermost one does the
    // conversion to window pixels, even for a control under a nested Canvas.
    for (engine::GameObject* g = go; g; g = g->parent())
      if (auto* c = g->GetComponent<engine::Canvas>()) root = c;
    if (!root) continue;
    const engine::Rect r = root->CanvasRectToWindow(engine::RectTransform::FrameOf(go).World());
    line += fmt::format(" {0}={1},{2},{3},{4}", p.name, std::lround(r.xMin()), std::lround(r.yMin()),
                        std::lround(r.xMax()), std::lround(r.yMax()));
  }
  return line;
}

void SdkWindowKit::LogPlaces(std::string what, std::vector<Place> places) {
  engine::Tweens::DelayedCall(
      kPlacesDelay,
      [what = std::move(what), places = std::move(places)] { engine::log::Info(PlacesLine(what, places)); }, true);
}

}  // namespace Vuxa
