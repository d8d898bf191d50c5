#pragma once
// Component type names -> factories, so templates can name components.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static bool Register(std::string name, Factory f);
  // Nothing when the name is not registered.
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();
};

// Registers a component class under its ZR_COMPONENT name; place once in the class's .cpp.
#define ZR_REGISTER_COMPONENT(Class)                                                         \
  namespace {                                                                                \
  [[maybe_unused]] const bool zr_registered_##Class = ::engine::ComponentRegistry::Register( \
      Class::kTypeName, [] { return std::make_unique<Class>(); });                           \
  }

}  // namespace engine
