#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "tests/common/FixtureServer.h"
#include "tests/common/TestCertificates.h"

namespace KezTesting {

// A device World with the in-house library's settings pointed at an HTTPS
// fixture on 127.0.0.1 whose certificate was made for this test run.
class KezTestWorld {
public:
    static constexpr const char* Password = "fixture-password";
    static constexpr const char* PluginKey = "PLUGINKEY42";
    static constexpr const char* Version = "1.2.3";

    // Which certificate the fixture presents.
    enum class Cert { Trusted, SelfSigned, OtherHost };

    explicit KezTestWorld(Cert cert = Cert::Trusted);
    ~KezTestWorld();

    Engine::World& world() { return *world_; }
    Services::Testing::FixtureServer& server() { return *server_; }
    const Services::Testing::TestCertificates& certs() const { return certs_; }
    std::string Url(const std::string& path) const { return server_->BaseUrl() + path; }

    // Steps the World frame by frame (1/60 s of game time) until `done`, with a
    // generous bound of real time; false when the bound ran out.
    bool PumpUntil(const std::function<bool()>& done, float dt = 1.f / 60.f);
    // Steps `frames` frames of `dt`.
    void Pump(int frames, float dt = 1.f / 60.f);
    // Waits (without stepping the World) until `done`.
    static bool WaitUntil(const std::function<bool()>& done);

    // Ends the World now (before the fixture goes away).
    void EndWorld();

private:
    std::string folder_;
    Services::Testing::TestCertificates certs_;
    std::unique_ptr<Services::Testing::FixtureServer> server_;
    std::unique_ptr<Engine::World> world_;
    std::unique_ptr<Engine::World::Scope> scope_;
};

// The form fields of a body "a=1&b=2" (a value keeps any "=" it holds).
std::map<std::string, std::string> FormFields(const std::string& body);

// What the in-house service does: decrypts the data field, checks the length
// field, and answers with the reply text encrypted under the same password.
struct ServiceCall {
    std::string serviceName, function, plain;  // plain: decrypted, padding removed
    size_t lengthField = 0;
    bool decrypted = false;
};
ServiceCall ReadServiceCall(const std::string& body, const std::string& password);
std::string EncryptReply(const std::string& text, const std::string& password);

}  // namespace KezTesting
