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

// The plain twin of JqHttpsObject: the same queue, worker, pause, delivery and
// error records, but the caller's text goes unchanged as the body to the URL the
// caller sets, and the reply body comes back unchanged.
class KezHttpsObject : public Engine::Component {
public:
    using RequestInfo = Kez::RequestInfo;
    using HttpRequestError = Kez::HttpRequestError;
    using ResponseDelegate = Kez::ResponseDelegate;

    KezHttpsObject();
    ~KezHttpsObject() override;

    // The World's instance, on a scene object "KezHttpsObject" when made here.
    static KezHttpsObject& Instance();

    std::string requestUrl() const;
    void requestUrl(std::string url);
    float requestTermTime() const;
    void requestTermTime(float seconds);
    int TIME_OUT() const;
    void TIME_OUT(int milliseconds);

    int post(const std::string& reqData, ResponseDelegate responseDelegate);
    std::optional<HttpRequestError> getError(int requestId);
    void Dispose();
    bool hasResponseInfoWithId(int id) const;

    void OnDestroy() override;

protected:
    Engine::Routine onMainThreadWork();

private:
    void init();
    void stopAsyncThread();

    mutable std::mutex settingsLock_;
    std::string _reqUrl;
    std::string caFile_;
    std::unique_ptr<Services::HttpClient> client_;
    std::unique_ptr<KezRequestQueue> queue_;
};

}  // namespace Kez
