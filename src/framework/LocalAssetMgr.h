#pragma once
// Loads the game's packaged resources by name; every loader logs its own message when the asset
// is missing and yields nothing. The SDK layer's twin falls back to the "Vuxa/" folder.
#include <functional>
#include <memory>
#include <string>

#include "engine/Resources.h"
#include "engine/Template.h"
#include "framework/Singleton.h"

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
 public:
  static constexpr const char* basic_ui = "ui/";
  static constexpr const char* basic_refdata = "refdata/";
  static constexpr const char* basic_music = "Sound/";

  std::shared_ptr<engine::TextAsset> Load_RefData(
      const std::string& name, const std::function<void(std::shared_ptr<engine::TextAsset>)>& callback = {});
  std::shared_ptr<const engine::Template> Load_UI(const std::string& name);
  std::shared_ptr<const engine::Template> Load_UIPrefab(const std::string& name);
  std::shared_ptr<const engine::Template> Load_Prefab(const std::string& name);
  std::shared_ptr<engine::Asset> Load_Material(const std::string& name);
  std::shared_ptr<engine::Asset> Load_UISprite(const std::string& pack, const std::string& name);
  std::shared_ptr<engine::Asset> Load_Music(const std::string& name);
};

namespace Vuxa {
class LocalAssetMgr : public Vuxa::Singleton<Vuxa::LocalAssetMgr> {
 public:
  std::shared_ptr<const engine::Template> Load_UI(const std::string& name);
  std::shared_ptr<const engine::Template> Load_UIPrefab(const std::string& name);
  std::shared_ptr<engine::Asset> Load_UISprite(const std::string& pack, const std::string& name);

 private:
  // The path itself, else "Vuxa/" + path.
  std::shared_ptr<engine::Asset> Load(const std::string& path, engine::AssetKind kind);
};
}  // namespace Vuxa
