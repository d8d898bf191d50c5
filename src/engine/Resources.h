#pragma once
// Resources loaded by path and kind from the asset folder.
//
// A path never carries an extension; each kind tries its own extensions in order
// (text: .txt .tsv .bytes; template: .json; material: .json; sprite: .svg .png;
// audio: .wav .ogg; json: .json). Paths are relative to the asset root and may not leave it.
// Loaded assets are cached by kind and path; a missing asset yields nullptr (the caller logs what
// its design asks for). Kinds whose loader lives in another module register it.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AssetKind { Text, Template, Material, Sprite, Audio, Json };

struct Asset {
  virtual ~Asset() = default;
  std::string path;  // the resource path it was loaded from (no extension)
};

struct TextAsset : Asset {
  std::string text;
};

class Resources {
 public:
  using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, std::string_view path)>;

  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();
  // The folders a program in `programDir` looks for its assets in, in order: "assets" beside it,
  // the install prefix's share folder, and the source tree it was built from.
  static std::vector<std::filesystem::path> RootCandidates(const std::filesystem::path& programDir);
  // The first of `candidates` that holds the game's scenes; nothing when none does.
  static std::optional<std::filesystem::path> FindRoot(const std::vector<std::filesystem::path>& candidates);
  // The file a path resolves to for a kind, or nothing (missing, or not a safe relative path).
  static std::optional<std::filesystem::path> Resolve(std::string_view path, AssetKind kind);
  static bool IsSafePath(std::string_view path);

  static std::shared_ptr<Asset> Load(std::string_view path, AssetKind kind);
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path, AssetKind kind) {
    return std::dynamic_pointer_cast<T>(Load(path, kind));
  }
  static std::shared_ptr<TextAsset> LoadText(std::string_view path) { return Load<TextAsset>(path, AssetKind::Text); }
  static void RegisterLoader(AssetKind kind, Loader loader);
  static void ClearCache();

 private:
  static std::filesystem::path root_;
};

// Reads a whole file; nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

}  // namespace engine
