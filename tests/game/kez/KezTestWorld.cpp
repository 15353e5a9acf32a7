/*
 * Sets up and tears down what an end-to-end test needs: a temporary folder, certificates made in
 * it, an HTTPS fixture server that presents one of them, and a world whose settings point at that
 * server. The constructor follows that order because later steps use the results of earlier ones.
 * The helpers at the end let the fixture read an encrypted form body and encrypt its reply under
 * the same password.
 */
#include "tests/game/kez/KezTestWorld.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "game/kez/KezCrypt.h"
#include "game/kez/KezSettings.h"

namespace KezTesting {

namespace {
std::string MakeFolder() {
    // The process id keeps parallel test processes apart and the counter keeps worlds within one
    // process apart, as in "kez-test-4321-0" and "kez-test-4321-1".
    static std::atomic<int> counter{0};
    auto p = std::filesystem::temp_directory_path() /
             ("kez-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(p);
    return p.string();
}
}  // namespace

KezTestWorld::KezTestWorld(Cert cert) : folder_(MakeFolder()) {
    certs_ = Services::Testing::TestCertificates::Create(folder_);
    EXPECT_TRUE(certs_.Valid());
    switch (cert) {
        case Cert::Trusted:
            server_ = std::make_unique<Services::Testing::FixtureServer>(certs_.serverCert,
                                                                         certs_.serverKey);
            break;
        case Cert::SelfSigned:
            server_ = std::make_unique<Services::Testing::FixtureServer>(certs_.selfSignedCert,
                                                                         certs_.selfSignedKey);
            break;
        case Cert::OtherHost:
            server_ = std::make_unique<Services::Testing::FixtureServer>(certs_.otherHostCert,
                                                                         certs_.otherHostKey);
            break;
    }
    EXPECT_TRUE(server_->Start());

    Engine::World::Options options;
    options.name = "kez";
    world_ = std::make_unique<Engine::World>(options);
    scope_ = std::make_unique<Engine::World::Scope>(*world_);
    world_->log.echoToStderr = false;
    world_->log.StartCapture();
    Kez::KezSettings& s = Kez::KezSettings::Of(*world_);
    // The address comes from the server, so the server has to exist before the settings are
    // filled.
    s.serviceUrl = Url("/kez");
    s.password = Password;
    s.pluginKey = PluginKey;
    s.applicationVersion = Version;
    s.caFile = certs_.caFile;
}

// The world ends while its server is still up, and the folder with the certificates goes last.
// With the error code, a failed removal does not throw out of the destructor.
KezTestWorld::~KezTestWorld() {
    EndWorld();
    server_->Stop();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

void KezTestWorld::EndWorld() {
    // The scope was made from the world, so it goes first. Resetting an empty pointer does
    // nothing, so a test may call this before the destructor does.
    scope_.reset();
    world_.reset();
}

bool KezTestWorld::PumpUntil(const std::function<bool()>& done, float dt) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested before the time limit, so one that already holds costs no frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        world_->Step(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void KezTestWorld::Pump(int frames, float dt) {
    for (int i = 0; i < frames; ++i) world_->Step(dt);
}

bool KezTestWorld::WaitUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::map<std::string, std::string> FormFields(const std::string& body) {
    std::map<std::string, std::string> out;
    size_t start = 0;
    // For "a=1&b=2" the pairs start at 0 and 4; the last one ends at size 7, which moves start to
    // 8 and ends the loop. A pair without "=" is skipped, and a repeated name keeps its last
    // value.
    while (start <= body.size()) {
        size_t amp = body.find('&', start);
        if (amp == std::string::npos) amp = body.size();
        const std::string pair = body.substr(start, amp - start);
        const size_t eq = pair.find('=');
        if (eq != std::string::npos) out[pair.substr(0, eq)] = pair.substr(eq + 1);
        start = amp + 1;
    }
    return out;
}

ServiceCall ReadServiceCall(const std::string& body, const std::string& password) {
    ServiceCall call;
    auto fields = FormFields(body);
    call.serviceName = fields["serviceName"];
    call.function = fields["function"];
    call.lengthField =
        static_cast<size_t>(std::stoul(fields.count("length") ? fields["length"] : "0"));
    // If decryption fails, `decrypted` stays false and `plain` stays empty.
    if (auto plain = Kez::KezCrypt::AESDecrypt256(fields["data"], password, 32)) {
        call.decrypted = true;
        while (!plain->empty() && plain->back() == '\0') plain->pop_back();
        call.plain = *plain;
    }
    return call;
}

std::string EncryptReply(const std::string& text, const std::string& password) {
    return Kez::KezCrypt::AESEncrypt256(text, password, 32).value_or("");
}

}  // namespace KezTesting
