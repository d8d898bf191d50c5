/*
 * Finds asset files by extensionless path and kind, loads them through a registered loader or as
 * plain text, and shares the results through a cache. Load() looks in the cache first, then lets
 * Resolve() check the path and try the kind's extensions under the root. Loaders and cache live in
 * one static registry; changing the root or a loader empties the cache, because its entries came
 * from the old setting.
 */
#include "engine/Resources.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/Log.h"

namespace engine {

std::filesystem::path Resources::root_ =
#ifdef ZR_ASSET_DIR
    ZR_ASSET_DIR;
#else
    "assets";
#endif

namespace {

struct Registry {
  std::map<AssetKind, Resources::Loader> loaders;
  // The kind is part of the key, so one path loaded as two kinds gives two entries.
  std::map<std::pair<AssetKind, std::string>, std::shared_ptr<Asset>, std::less<>> cache;
};

// A function-local static is built on first use, so a loader can be registered even while other
// globals are still being initialised.
Registry& Reg() {
  static Registry r;
  return r;
}

const std::vector<std::string_view>& Extensions(AssetKind kind) {
  static const std::vector<std::string_view> text{".txt", ".tsv", ".bytes"};
  static const std::vector<std::string_view> json{".json"};
  static const std::vector<std::string_view> sprite{".svg", ".png"};
  static const std::vector<std::string_view> audio{".wav", ".ogg"};
  switch (kind) {
    case AssetKind::Text: return text;
    case AssetKind::Sprite: return sprite;
    case AssetKind::Audio: return audio;
    case AssetKind::Template:
    case AssetKind::Material:
    case AssetKind::Json: return json;
  }
  // Reached only by a value outside the enumerators.
  return json;
}

std::shared_ptr<Asset> LoadTextFile(const std::filesystem::path& file, std::string_view) {
  auto data = ReadFile(file);
  if (!data) return nullptr;
  auto a = std::make_shared<TextAsset>();
  a->text = std::move(*data);
  return a;
}

}  // namespace

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  // Binary mode keeps line endings and bytes as they are on disk. An empty file yields an empty
  // string, not nothing.
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Resources::SetRoot(std::filesystem::path root) {
  root_ = std::move(root);
  ClearCache();
}

const std::filesystem::path& Resources::Root() { return root_; }

std::vector<std::filesystem::path> Resources::RootCandidates(const std::filesystem::path& programDir) {
  std::vector<std::filesystem::path> out{programDir / "assets"};
#ifdef ZR_INSTALL_ASSET_DIR
  // Normalising folds parent steps as text: "/opt/game/bin" joined with "../share" becomes
  // "/opt/game/share".
  out.push_back((programDir / ZR_INSTALL_ASSET_DIR).lexically_normal());
#endif
#ifdef ZR_ASSET_DIR
  out.emplace_back(ZR_ASSET_DIR);
#endif
  return out;
}

std::optional<std::filesystem::path> Resources::FindRoot(const std::vector<std::filesystem::path>& candidates) {
  for (const auto& dir : candidates) {
    // With an error code, a folder that cannot be examined counts as no match instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_directory(dir / "scenes", ec)) return dir;
  }
  return std::nullopt;
}

// Judges the text alone, without touching the disk. Whole segments are compared, so "maps/a..b"
// passes while "maps/../b" and "./b" fail; empty segments, as in "a//b", pass. A colon is refused
// anywhere, which rules out drive prefixes.
bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view seg = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (seg == ".." || seg == ".") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return path.find(':') == std::string_view::npos;
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path, AssetKind kind) {
  if (!IsSafePath(path)) return std::nullopt;
  for (auto ext : Extensions(kind)) {
    // The extension is appended, not substituted, so a dot in the name survives. For a sprite
    // "ui/coin", "ui/coin.svg" wins over "ui/coin.png" when both exist.
    std::filesystem::path f = root_ / (std::string(path) + std::string(ext));
    std::error_code ec;
    if (std::filesystem::is_regular_file(f, ec)) return f;
  }
  return std::nullopt;
}

std::shared_ptr<Asset> Resources::Load(std::string_view path, AssetKind kind) {
  auto& reg = Reg();
  auto key = std::make_pair(kind, std::string(path));
  if (auto it = reg.cache.find(key); it != reg.cache.end()) return it->second;
  auto file = Resolve(path, kind);
  // Failures are not cached: a later call looks on disk again and can find a file added meanwhile.
  if (!file) return nullptr;
  std::shared_ptr<Asset> asset;
  if (auto it = reg.loaders.find(kind); it != reg.loaders.end()) {
    asset = it->second(*file, path);
  } else if (kind == AssetKind::Text) {
    asset = LoadTextFile(*file, path);
  } else {
    // No typed loader for this kind (headless runs draw nothing): the file's text stands in.
    asset = LoadTextFile(*file, path);
  }
  if (!asset) return nullptr;
  asset->path = std::string(path);
  reg.cache.emplace(std::move(key), asset);
  return asset;
}

void Resources::RegisterLoader(AssetKind kind, Loader loader) {
  Reg().loaders[kind] = std::move(loader);
  // Clears all kinds, since assets of this kind may have been cached through the previous loader
  // or the text fallback.
  ClearCache();
}

// Assets already handed out stay alive through their shared pointers; the next Load() makes a new
// object.
void Resources::ClearCache() { Reg().cache.clear(); }

}  // namespace engine
