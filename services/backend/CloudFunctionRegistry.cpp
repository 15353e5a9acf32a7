/*
 * Keeps functions in a map by exact name: registering a name again replaces the earlier function,
 * and an unknown name finds null.
 */
#include "services/backend/CloudFunctionRegistry.h"

#include <nlohmann/json.hpp>

namespace Services {

void CloudFunctionRegistry::Register(const std::string& name, CloudFunction fn) {
    functions_[name] = std::move(fn);
}

const CloudFunction* CloudFunctionRegistry::Find(const std::string& name) const {
    auto it = functions_.find(name);
    return it == functions_.end() ? nullptr : &it->second;
}

}  // namespace Services
