#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "game/kez/KezRequestInfo.h"
#include "game/kez/KezRequestQueue.h"

namespace Services {
class HttpClient;
}

namespace Kez {

// Sends requests to the in-house service: each names a server function and
// carries JSON text that goes encrypted in a small form body. One worker sends
// them strictly one after another with a pause after every pass; replies are
// decrypted there and handed to the callbacks on the main thread, one per pause.
// A failed request leaves an error record the caller takes by request id.
class JqHttpsObject : public Engine::Component {
public:
    using RequestInfo = Kez::RequestInfo;
    using HttpRequestError = Kez::HttpRequestError;
    using ResponseDelegate = Kez::ResponseDelegate;

    // The platform member sent in front of a request's own members.
    struct ReqPlatformInfo {
        int index = 0;
        std::string hashKey;
        std::string version;
        template <class V>
        void Fields(V& v) {
            v("index", index);
            v("hashKey", hashKey);
            v("version", version);
        }
    };
    struct TestReqPlatformInfo {
        int index = 0;
        std::string testMode;
        std::string version;
        template <class V>
        void Fields(V& v) {
            v("index", index);
            v("testMode", testMode);
            v("version", version);
        }
    };

    static constexpr const char* FuncNameKey = "jqFuncName";
    static constexpr int _ivSize = 32;

    JqHttpsObject();
    ~JqHttpsObject() override;

    // The World's instance, found in the loaded scenes or made on a scene object
    // "JqHttpsObject" that survives scene loads; initialised when registered.
    static JqHttpsObject& Instance();

    void setKolbiService(std::string jqReqUrl, std::string serviceName, std::string kolbiKey);
    void setCheckApply(bool apply);
    // A text: the platform member goes in its test form with that text. Empty or
    // none: the normal form with the plugin's key text.
    void setTestCheckKey(const std::optional<std::string>& testKey);
    float requestTermTime() const;
    void requestTermTime(float seconds);
    int TIME_OUT() const;
    void TIME_OUT(int milliseconds);

    // Queues a request; its id, or -1 when refused.
    int post(const std::string& jqFuncName, const std::string& reqPlainData,
             ResponseDelegate responseDelegate);
    std::optional<HttpRequestError> getError(int requestId);
    // Stops the worker after its current pass. Queued requests stay queued.
    void Dispose();
    // Whether a finished request with this id waits for delivery.
    bool hasResponseInfoWithId(int id) const;

    void OnDestroy() override;

protected:
    Engine::Routine onMainThreadWork();

private:
    struct Settings {
        std::string reqUrl, serviceName, kolbiKey, version, checkKey, caFile;
        int platform = 0;
        bool checkApply = false, checkTest = false;
    };

    void init();
    Settings Snapshot() const;
    std::optional<KezRequestQueue::Outgoing> getRequestPostData(RequestInfo& record,
                                                                std::string& error);
    static void addPlatformInfo(RequestInfo& record, const Settings& s);
    static std::string getPlatformInfo(const Settings& s);
    static std::string getTestPlatformInfo(const Settings& s);
    std::optional<std::string> getResponseData(const std::string& resCryptedData, Engine::Log& log,
                                               std::string& error);

    mutable std::mutex settingsLock_;  // main thread writes, the worker reads
    std::string _reqUrl;
    std::string _serviceName = "kezTest";
    std::string _kolbiKey;
    std::string _version;
    int _platform = 0;
    bool _checkApply = false;
    bool _checkTest = false;
    std::string _checkKey;
    std::string caFile_;

    // The client outlives the queue: the queue's worker may be waiting on it.
    std::unique_ptr<Services::HttpClient> client_;
    std::unique_ptr<KezRequestQueue> queue_;
};

}  // namespace Kez
