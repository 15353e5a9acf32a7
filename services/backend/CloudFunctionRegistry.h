#pragma once
// The server's cloud functions by name. Internal to services_backend.
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Services {

class CloudContext;

// A function reads its argument object (an empty object when none was sent)
// and returns its result object. It refuses by throwing ScriptFailure (a
// script error in the reply) or ServiceFailure (a failed request); either
// way nothing it wrote is kept.
using CloudFunction = std::function<nlohmann::json(CloudContext&, const nlohmann::json&)>;

class CloudFunctionRegistry {
public:
    void Register(const std::string& name, CloudFunction fn);
    const CloudFunction* Find(const std::string& name) const;
    size_t Count() const { return functions_.size(); }

private:
    std::map<std::string, CloudFunction> functions_;
};

// Adds every function the server knows.
void RegisterBuiltInCloudFunctions(CloudFunctionRegistry& registry);

}  // namespace Services
