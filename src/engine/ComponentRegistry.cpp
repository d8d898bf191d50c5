#include "engine/ComponentRegistry.h"

#include <map>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Object.h"

namespace engine {
namespace {

struct ComponentNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The factories by name, in name order (Names() lists them so), and an index of the same entries by
// hash for Create, which every component of every template built goes through.
struct ComponentTable {
  std::map<std::string, ComponentRegistry::Factory, std::less<>> byName;
  std::unordered_map<std::string_view, const ComponentRegistry::Factory*, ComponentNameHash, std::equal_to<>> index;
};

ComponentTable& Table() {
  static ComponentTable table;
  return table;
}

}  // namespace

bool ComponentRegistry::Register(std::string name, Factory f) {
  auto& t = Table();
  auto [it, added] = t.byName.insert_or_assign(std::move(name), std::move(f));
  t.index[it->first] = &it->second;  // the key lives in the map node, which never moves
  return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto& index = Table().index;
  auto it = index.find(name);
  if (it == index.end()) return nullptr;
  return (*it->second)();
}

bool ComponentRegistry::Has(std::string_view name) { return Table().index.count(name) != 0; }

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : Table().byName) out.push_back(k);
  return out;
}

}  // namespace engine
