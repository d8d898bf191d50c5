#include "engine/ComponentRegistry.h"

#include <map>

#include "engine/Log.h"
#include "engine/Object.h"

namespace engine {
namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Table() {
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> table;
  return table;
}
}  // namespace

bool ComponentRegistry::Register(std::string name, Factory f) {
  Table()[std::move(name)] = std::move(f);
  return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto& t = Table();
  auto it = t.find(name);
  if (it == t.end()) return nullptr;
  return it->second();
}

bool ComponentRegistry::Has(std::string_view name) { return Table().find(name) != Table().end(); }

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : Table()) out.push_back(k);
  return out;
}

}  // namespace engine
