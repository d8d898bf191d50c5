/*
 * Turns short asset names into resource paths and loads them, for the game and for the Vuxa layer.
 * Each loader builds its path from a fixed folder, logs a miss with that path and returns the null
 * pointer, so the caller has to test the result. The two classes share a name and the UI folder
 * constant but differ in the lookup: the game's loaders try one path, the Vuxa ones go through a
 * private Load that tries two.
 */
#include "framework/LocalAssetMgr.h"

#include <fmt/format.h>

#include "engine/Log.h"

using engine::AssetKind;
using engine::Resources;

// The callback runs before this returns and also on a miss, when it receives null, so it must test
// its argument just as the caller must.
std::shared_ptr<engine::TextAsset> LocalAssetMgr::Load_RefData(
    const std::string& name, const std::function<void(std::shared_ptr<engine::TextAsset>)>& callback) {
  std::string path = std::string(basic_refdata) + name;
  auto asset = Resources::LoadText(path);
  if (!asset) engine::log::Error("Failed Load_RefData from " + path);
  if (callback) callback(asset);
  return asset;
}

std::shared_ptr<const engine::Template> LocalAssetMgr::Load_UI(const std::string& name) {
  // A window called "Shop" is looked up as "ui/Win_Shop"; callers pass the name without folder or
  // prefix.
  std::string path = std::string(basic_ui) + "Win_" + name;
  auto t = engine::Template::Load(path);
  if (!t) engine::log::Error("Failed UIPrb_Local from " + path);
  return t;
}

std::shared_ptr<const engine::Template> LocalAssetMgr::Load_UIPrefab(const std::string& name) {
  std::string path = std::string(basic_ui) + "Prefab/" + name;
  auto t = engine::Template::Load(path);
  if (!t) engine::log::Error("Failed Load_UIPrefab from " + path);
  return t;
}

std::shared_ptr<const engine::Template> LocalAssetMgr::Load_Prefab(const std::string& name) {
  std::string path = "Prefab/" + name;
  auto t = engine::Template::Load(path);
  if (!t) engine::log::Error("Failed Load_UIPrefab from " + path);
  return t;
}

std::shared_ptr<engine::Asset> LocalAssetMgr::Load_Material(const std::string& name) {
  std::string path = "Materials/" + name;
  auto a = Resources::Load(path, AssetKind::Material);
  if (!a) engine::log::Error("Failed Load_Material from " + path);
  return a;
}

std::shared_ptr<engine::Asset> LocalAssetMgr::Load_UISprite(const std::string& pack, const std::string& name) {
  std::string path = fmt::format("Atlas/{0}/{1}", pack, name);
  auto a = Resources::Load(path, AssetKind::Sprite);
  if (!a) engine::log::Error("Load_UISprite: sprite = " + path + ", failed!");
  return a;
}

std::shared_ptr<engine::Asset> LocalAssetMgr::Load_Music(const std::string& name) {
  std::string path = std::string(basic_music) + name;
  auto a = Resources::Load(path, AssetKind::Audio);
  if (!a) engine::log::Error("Failed Load_Music from " + path);
  return a;
}

namespace Vuxa {

// The plain path wins when both exist. A miss on both is returned without a log line here, since
// the loaders below write it.
std::shared_ptr<engine::Asset> LocalAssetMgr::Load(const std::string& path, AssetKind kind) {
  if (auto a = Resources::Load(path, kind)) return a;
  return Resources::Load("Vuxa/" + path, kind);
}

std::shared_ptr<const engine::Template> LocalAssetMgr::Load_UI(const std::string& name) {
  // The leading colons are needed: inside this namespace the bare name means the Vuxa class, which
  // has no basic_ui.
  std::string path = std::string(::LocalAssetMgr::basic_ui) + "Win_" + name;
  // Load yields a general asset, so it is cast. A missing asset and one that is not a template
  // both end as null and log the same message.
  auto t = std::dynamic_pointer_cast<const engine::Template>(Load(path, AssetKind::Template));
  if (!t) engine::log::Error("Failed UIPrb_Local from " + path);
  return t;
}

std::shared_ptr<const engine::Template> LocalAssetMgr::Load_UIPrefab(const std::string& name) {
  std::string path = std::string(::LocalAssetMgr::basic_ui) + "Prefab/" + name;
  auto t = std::dynamic_pointer_cast<const engine::Template>(Load(path, AssetKind::Template));
  if (!t) engine::log::Error("Failed Load_UIPrefab from " + path);
  return t;
}

std::shared_ptr<engine::Asset> LocalAssetMgr::Load_UISprite(const std::string& pack, const std::string& name) {
  std::string path = fmt::format("Atlas/{0}/{1}", pack, name);
  auto a = Load(path, AssetKind::Sprite);
  if (!a) engine::log::Error("Load_UISprite: sprite = " + path + ", failed!");
  return a;
}

}  // namespace Vuxa
