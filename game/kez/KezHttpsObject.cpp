/*
 * Posts the caller's text to a set URL through a KezRequestQueue and passes the replies to
 * callbacks. Instance finds or creates the World's component and runs init, which builds the queue
 * with its two hooks, starts its worker, and starts the coroutine that delivers results. The URL
 * and CA file are shared with the request hook, so they are read and written under settingsLock_.
 * Without init there is no queue, and the public calls fall back to default answers.
 */
#include "game/kez/KezHttpsObject.h"

#include "engine/scene/World.h"
#include "game/kez/KezSettings.h"
#include "game/kez/KezText.h"
#include "services/http/CurlHttpClient.h"

namespace Kez {

namespace {
// Kept per World through Statics, so each World gets its own instance and container.
struct KezHttpsStatics {
    Engine::Ref<KezHttpsObject> _instance;
    Engine::Ref<Engine::GameObject> container;
};
}  // namespace

KezHttpsObject::KezHttpsObject() = default;

KezHttpsObject::~KezHttpsObject() {
    // The queue was built with a reference to the client, so it has to go first.
    queue_.reset();
    client_.reset();
}

KezHttpsObject& KezHttpsObject::Instance() {
    Engine::World& world = Engine::World::Current();
    auto& statics = world.Statics<KezHttpsStatics>();
    if (KezHttpsObject* existing = statics._instance.Get()) return *existing;
    KezHttpsObject* found = world.FindObjectOfType<KezHttpsObject>();
    if (!found) {
        Engine::GameObject* container = world.CreateGameObject("KezHttpsObject");
        world.DontDestroyOnLoad(container);
        statics.container = container;
        found = container->AddComponent<KezHttpsObject>();
    }
    statics._instance = found;
    // Runs for a component already in the scene as well as for a new one; the early return above
    // keeps later calls from repeating it.
    found->init();
    return *found;
}

void KezHttpsObject::init() {
    {
        std::lock_guard lock(settingsLock_);
        caFile_ = KezSettings::Of(world()).caFile;
    }
    if (!client_) client_ = std::make_unique<Services::CurlHttpClient>();
    // On a repeated init the old queue goes before its successor is built, while the client is
    // kept.
    queue_.reset();
    KezRequestQueue::Hooks hooks;
    // The URL is read when the queue calls this hook; post does not store it with the request. The
    // hook captures this, so the queue must not outlive the component.
    hooks.getRequest = [this](RequestInfo& record, std::string&) {
        std::lock_guard lock(settingsLock_);
        return std::optional<KezRequestQueue::Outgoing>(
            KezRequestQueue::Outgoing{_reqUrl, record.reqData.value_or(""), caFile_});
    };
    hooks.readReply = [](const std::string& body, Engine::Log&, std::string&) {
        return std::optional<std::string>(KezText::ToValidUtf8(body));
    };
    queue_ = std::make_unique<KezRequestQueue>(world(), *client_, std::move(hooks));
    queue_->setRequestId(0);
    queue_->initAsyncThread();
    // Started last, because the coroutine uses queue_ without a null check.
    StartCoroutine(onMainThreadWork());
}

void KezHttpsObject::OnDestroy() {
    if (queue_) queue_->Shutdown();
}

std::string KezHttpsObject::requestUrl() const {
    std::lock_guard lock(settingsLock_);
    return _reqUrl;
}

void KezHttpsObject::requestUrl(std::string url) {
    std::lock_guard lock(settingsLock_);
    _reqUrl = std::move(url);
}

float KezHttpsObject::requestTermTime() const {
    return queue_ ? queue_->requestTermTime() : 1.f;
}
void KezHttpsObject::requestTermTime(float seconds) {
    // Without a queue the value is dropped, not kept for a later init.
    if (queue_) queue_->setRequestTermTime(seconds);
}
int KezHttpsObject::TIME_OUT() const {
    return queue_ ? queue_->timeout() : -1;
}
void KezHttpsObject::TIME_OUT(int milliseconds) {
    if (queue_) queue_->setTimeout(milliseconds);
}

int KezHttpsObject::post(const std::string& reqData, ResponseDelegate responseDelegate) {
    // -1 means nothing was queued, and the delegate will not be called.
    if (!queue_) return -1;
    return queue_->addRequest(reqData, std::move(responseDelegate));
}

std::optional<HttpRequestError> KezHttpsObject::getError(int requestId) {
    return queue_ ? queue_->getError(requestId) : std::nullopt;
}

void KezHttpsObject::stopAsyncThread() {
    world().log.Info("stopAsyncThread() ");
    if (queue_) queue_->stopAsyncThread();
}

// Stops the worker but leaves the queue and the delivery coroutine in place.
void KezHttpsObject::Dispose() {
    stopAsyncThread();
}

bool KezHttpsObject::hasResponseInfoWithId(int id) const {
    return queue_ && queue_->hasResponseInfoWithId(id);
}

Engine::Routine KezHttpsObject::onMainThreadWork() {
    while (true) {
        queue_->DeliverOne();
        // The pause is read again on each pass, so a changed requestTermTime applies from the next
        // wait.
        co_await Engine::WaitForSeconds{queue_->requestTermTime()};
    }
}

}  // namespace Kez
