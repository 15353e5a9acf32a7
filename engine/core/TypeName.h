#pragma once
#include <string>
#include <typeinfo>

namespace Engine {

// A type's name without its namespaces or template arguments, e.g.
// "GameSetting" for Vantor::GameSetting.
std::string SimpleTypeName(const std::type_info& type);

}  // namespace Engine
