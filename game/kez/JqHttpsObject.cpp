/*
 * Wraps KezRequestQueue with the service's message format: settings, platform member, encryption
 * and form body. Instance() must come first, since init() builds the queue and starts the delivery
 * coroutine; until then post() returns -1. post() only queues the text and function name. The
 * queue later calls back through two hooks, getRequestPostData to build the outgoing body and
 * getResponseData to decrypt the reply, and onMainThreadWork delivers results. Setters and hooks
 * share the settings under settingsLock_, and each hook works on its own snapshot.
 */
#include "game/kez/JqHttpsObject.h"

#include "engine/scene/World.h"
#include "game/kez/KezCrypt.h"
#include "game/kez/KezPlatform.h"
#include "game/kez/KezPlugin.h"
#include "game/kez/KezSettings.h"
#include "game/kez/KezText.h"
#include "game/kez/KezUtil.h"
#include "services/http/CurlHttpClient.h"

namespace Kez {

namespace {
// Stored through the World, so each World has its own instance instead of one per process.
struct JqStatics {
    Engine::Ref<JqHttpsObject> _instance;
    Engine::Ref<Engine::GameObject> _container;
};
}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// Services::HttpClient, and unique_ptr needs the complete type to delete it.
JqHttpsObject::JqHttpsObject() = default;

JqHttpsObject::~JqHttpsObject() {
    // The queue holds a reference to the client and hooks that capture this, so it has to go
    // first.
    queue_.reset();
    client_.reset();
}

JqHttpsObject& JqHttpsObject::Instance() {
    Engine::World& world = Engine::World::Current();
    auto& statics = world.Statics<JqStatics>();
    // Returning early here keeps init() from running again, which would replace the queue along
    // with its requests.
    if (JqHttpsObject* existing = statics._instance.Get()) return *existing;
    JqHttpsObject* found = world.FindObjectOfType<JqHttpsObject>();
    if (!found) {
        Engine::GameObject* container = world.CreateGameObject("JqHttpsObject");
        world.DontDestroyOnLoad(container);
        statics._container = container;
        found = container->AddComponent<JqHttpsObject>();
    }
    statics._instance = found;
    found->init();
    return *found;
}

void JqHttpsObject::init() {
    KezSettings& settings = KezSettings::Of(world());
    {
        // The lock covers this block only. setTestCheckKey below takes the same non-recursive
        // mutex, so holding it any longer would deadlock.
        std::lock_guard lock(settingsLock_);
        _reqUrl = settings.serviceUrl;
        _kolbiKey = settings.password;
        caFile_ = settings.caFile;
        _platform = RunningPlatformNumber();
        _version = settings.applicationVersion;
    }
    setTestCheckKey(std::nullopt);
    if (!client_) client_ = std::make_unique<Services::CurlHttpClient>();
    queue_.reset();
    KezRequestQueue::Hooks hooks;
    hooks.getRequest = [this](RequestInfo& record, std::string& error) {
        return getRequestPostData(record, error);
    };
    hooks.readReply = [this](const std::string& body, Engine::Log& log, std::string& error) {
        return getResponseData(KezText::ToValidUtf8(body), log, error);
    };
    queue_ = std::make_unique<KezRequestQueue>(world(), *client_, std::move(hooks));
    queue_->setRequestId(0);
    queue_->initAsyncThread();
    // Started last because the coroutine uses queue_ without a null check.
    StartCoroutine(onMainThreadWork());
}

void JqHttpsObject::OnDestroy() {
    if (queue_) queue_->Shutdown();
}

void JqHttpsObject::setKolbiService(std::string jqReqUrl, std::string serviceName,
                                    std::string kolbiKey) {
    // All three change under one lock, so a snapshot can't pair the new URL with the old key.
    // Requests that are queued but not yet built go out with the new values.
    std::lock_guard lock(settingsLock_);
    _reqUrl = std::move(jqReqUrl);
    _serviceName = std::move(serviceName);
    _kolbiKey = std::move(kolbiKey);
}

void JqHttpsObject::setCheckApply(bool apply) {
    std::lock_guard lock(settingsLock_);
    _checkApply = apply;
}

void JqHttpsObject::setTestCheckKey(const std::optional<std::string>& testKey) {
    if (testKey && !testKey->empty()) {
        std::lock_guard lock(settingsLock_);
        _checkTest = true;
        _checkKey = *testKey;
        return;
    }
    // The plugin is asked before the lock is taken, so the worker isn't held up by that call. Only
    // the first line of its text is kept: "abc\ndef" becomes "abc".
    std::string key = KezPlugin::instance().getKezValue();
    if (const size_t lf = key.find('\n'); lf != std::string::npos) key.erase(lf);
    std::lock_guard lock(settingsLock_);
    _checkTest = false;
    _checkKey = std::move(key);
}

float JqHttpsObject::requestTermTime() const {
    // Without a queue the getters return fixed values (1 second here, -1 for the timeout) and the
    // setters drop what they are given.
    return queue_ ? queue_->requestTermTime() : 1.f;
}
void JqHttpsObject::requestTermTime(float seconds) {
    if (queue_) queue_->setRequestTermTime(seconds);
}
int JqHttpsObject::TIME_OUT() const {
    return queue_ ? queue_->timeout() : -1;
}
void JqHttpsObject::TIME_OUT(int milliseconds) {
    if (queue_) queue_->setTimeout(milliseconds);
}

int JqHttpsObject::post(const std::string& jqFuncName, const std::string& reqPlainData,
                        ResponseDelegate responseDelegate) {
    if (!queue_) return -1;
    // The function name travels beside the JSON, not inside it; getRequestPostData reads it back
    // under the same key for the form's function field.
    std::map<std::string, std::string> addInfo{{FuncNameKey, jqFuncName}};
    return queue_->addRequest(reqPlainData, std::move(responseDelegate), std::move(addInfo));
}

std::optional<HttpRequestError> JqHttpsObject::getError(int requestId) {
    return queue_ ? queue_->getError(requestId) : std::nullopt;
}

void JqHttpsObject::Dispose() {
    if (queue_) queue_->stopAsyncThread();
}

bool JqHttpsObject::hasResponseInfoWithId(int id) const {
    return queue_ && queue_->hasResponseInfoWithId(id);
}

Engine::Routine JqHttpsObject::onMainThreadWork() {
    while (true) {
        queue_->DeliverOne();
        // The pause is read again on each round, so a new value counts from the next wait. With a
        // pause of 1 second, three waiting replies take about two seconds to hand out, as the
        // first goes at once.
        co_await Engine::WaitForSeconds{queue_->requestTermTime()};
    }
}

// Copies everything under the lock, so building JSON and encrypting can run without blocking the
// setters.
JqHttpsObject::Settings JqHttpsObject::Snapshot() const {
    std::lock_guard lock(settingsLock_);
    Settings s;
    s.reqUrl = _reqUrl;
    s.serviceName = _serviceName;
    s.kolbiKey = _kolbiKey;
    s.version = _version;
    s.checkKey = _checkKey;
    s.caFile = caFile_;
    s.platform = _platform;
    s.checkApply = _checkApply;
    s.checkTest = _checkTest;
    return s;
}

// Returns a bare member without outer braces, ready for addPlatformInfo to insert into an existing
// object.
std::string JqHttpsObject::getPlatformInfo(const Settings& s) {
    const ReqPlatformInfo info{s.platform, s.checkKey, s.version};
    return "\"platform\":" + KezUtil::instance().jsonStrToJsonObj(&info).value_or("");
}

std::string JqHttpsObject::getTestPlatformInfo(const Settings& s) {
    const TestReqPlatformInfo info{s.platform, s.checkKey, s.version};
    return "\"platform\":" + KezUtil::instance().jsonStrToJsonObj(&info).value_or("");
}

void JqHttpsObject::addPlatformInfo(RequestInfo& record, const Settings& s) {
    std::string data = record.reqData.value_or("");
    const size_t brace = data.find('{');
    // Data that is not an object has nowhere to take the member; it goes as it is.
    if (brace == std::string::npos) return;
    std::string member = s.checkTest ? getTestPlatformInfo(s) : getPlatformInfo(s);
    // The member goes right after the opening brace, so a comma is needed only if others follow:
    // {"a":1} becomes {"platform":{...},"a":1}, while {} becomes {"platform":{...}}.
    if (data != "{}") member += ",";
    data.insert(brace + 1, member);
    record.reqData = std::move(data);
}

std::optional<KezRequestQueue::Outgoing> JqHttpsObject::getRequestPostData(RequestInfo& record,
                                                                           std::string& error) {
    const Settings s = Snapshot();
    // Test mode adds the platform member even when checkApply is off. This must run before the
    // text is read below, so that both the encrypted data and the length include the member.
    if (s.checkApply || s.checkTest) addPlatformInfo(record, s);
    const std::string plain = record.reqData.value_or("");
    std::optional<std::string> data = KezCrypt::AESEncrypt256(plain, s.kolbiKey, _ivSize);
    if (!data) {
        error = "request data could not be encrypted";
        return std::nullopt;
    }
    KezRequestQueue::Outgoing out;
    out.url = s.reqUrl;
    out.caFile = s.caFile;
    // The length counts UTF-16 units of the plain text, not bytes and not the encrypted size: "é"
    // counts as 1 although it takes two bytes in UTF-8.
    out.body = "serviceName=" + s.serviceName +
               "&function=" + record.getRequestAddInfo(FuncNameKey).value_or("") +
               "&data=" + *data + "&length=" + std::to_string(KezText::Utf16Length(plain));
    return out;
}

std::optional<std::string> JqHttpsObject::getResponseData(const std::string& resCryptedData,
                                                          Engine::Log& log, std::string& error) {
    // Takes a fresh snapshot, so a reply is decrypted with the key set at this moment, not the one
    // its request was built with. On failure the caller gets no text and the reason in error.
    const std::string key = Snapshot().kolbiKey;
    std::optional<std::string> plain = KezCrypt::AESDecrypt256(resCryptedData, key, _ivSize, &log);
    if (!plain) error = "request error : response decrypt fail";
    return plain;
}

}  // namespace Kez
