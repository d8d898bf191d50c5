#pragma once
// What the SDK layer's windows and entrances share: the click sound, the click hooks that InitMsg
// adds and ClearMsg removes again (keyed by their owner), null-safe text and visibility, and the
// PayPal-card amount as the player reads it, and reads of opening arguments that tell a missing
// argument from one of another type without logging (the window says what was wrong).
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/MsgArgs.h"

namespace Vuxa {

class SdkWindowKit {
 public:
  static void PlayClick();
  static void Hook(engine::Button* button, const void* owner, std::function<void()> onClick);
  static void Unhook(engine::Button* button, const void* owner);
  static void SetText(engine::Text* text, std::string str);
  static void SetActive(engine::GameObject* go, bool on);
  // The amount in cents / 100 in its shortest plain decimal form: 150 → "1.5", 1234 → "12.34".
  static std::string CentsText(int64_t cents);
  // "{0}$" with CentsText: 150 → "1.5$".
  static std::string PPAmountText(int cents) { return CentsText(cents) + "$"; }
  // The Text on the object at `path` under `root`, or none.
  static engine::Text* TextIn(engine::GameObject* root, const char* path);
  // Removes every child of `list`.
  static void ClearChildren(engine::GameObject* list);

  // Logs where controls are on the window, once an opening animation is over (kPlacesDelay of
  // real time from now): "UI places <what>: <name>=x0,y0,x1,y1 ..." in window pixels, top-left
  // origin, hidden or gone controls left out. A test that plays the real window finds with it the
  // controls laid out at run time (the mall's cards).
  struct Place {
    std::string name;
    engine::Weak<engine::GameObject> go;
  };
  static Place PlaceOf(std::string name, engine::Component* control) {
    return {std::move(name), engine::Weak<engine::GameObject>(control ? control->gameObject() : nullptr)};
  }
  static constexpr float kPlacesDelay = 0.8f;
  static void LogPlaces(std::string what, std::vector<Place> places);
  // The same line at once.
  static std::string PlacesLine(const std::string& what, const std::vector<Place>& places);

  // The argument `i` is there (an empty object reference or a null pointer counts as absent).
  static bool Has(const MsgArgs& parms, size_t i);
  // An int of either width, else nothing.
  static std::optional<int64_t> IntAt(const MsgArgs& parms, size_t i);
  // Any number (int, long, float or double), else nothing.
  static std::optional<double> NumberAt(const MsgArgs& parms, size_t i);
  static const std::string* StringAt(const MsgArgs& parms, size_t i);
  // An object reference of exactly type T, else nothing.
  template <class T>
  static const T* ObjAt(const MsgArgs& parms, size_t i) {
    if (i >= parms.size()) return nullptr;
    const auto* a = std::get_if<std::any>(&parms[i]);
    return a ? std::any_cast<T>(a) : nullptr;
  }
};

}  // namespace Vuxa
