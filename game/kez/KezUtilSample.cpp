/*
 * Leads the user through two popups and, on a yes, posts a small JSON test object to the service,
 * then shows the answer or the failure in a further popup. Awake copies the settings and
 * configures the shared JqHttpsObject before a request can go out through it; Start begins the
 * popup chain. Each of the two request paths keeps the id of its latest request, and its callback
 * acts only on the reply with that id. Both callbacks end in ShowResponse or ShowFailure.
 */
#include "game/kez/KezUtilSample.h"

#include "engine/json/JsonValue.h"
#include "engine/scene/World.h"
#include "engine/ui/Format.h"
#include "game/kez/JqHttpsObject.h"
#include "game/kez/KezCrypt.h"
#include "game/kez/KezHttpsObject.h"
#include "game/kez/KezSettings.h"
#include "game/kez/KezText.h"
#include "game/kez/KezUtil.h"
#include "game/kez/NotiPopup.h"
#include "game/kez/TwoButtonPopup.h"

namespace {
constexpr const char* UnreadableReply = "response could not be read";
constexpr const char* NoErrorRecord = "request fail";
}  // namespace

void KezUtilSample::Awake() {
    world().log.Info("Awake");
    const Kez::KezSettings& settings = Kez::KezSettings::Of(world());
    url = settings.serviceUrl;
    kolbiKey = settings.password;
    testCheckKey = settings.testCheckKey;
    // Has to come last: it passes on the fields filled above.
    initKolbiRequest();
}

void KezUtilSample::initKolbiRequest() {
    Kez::JqHttpsObject& jq = Kez::JqHttpsObject::Instance();
    jq.setCheckApply(true);
    jq.setTestCheckKey(testCheckKey);
    jq.setKolbiService(url, serviceName, kolbiKey);
}

void KezUtilSample::Start() {
    world().log.Info("Start");
    showNotiPopup();
}

void KezUtilSample::showNotiPopup() {
    // The popup may be closed after this component is gone, so the callback holds a Ref and tests
    // it, where a raw this would dangle.
    Engine::Ref<KezUtilSample> self(this);
    Kez::NotiPopup::create("Sample", "Start sample", [self] {
        if (!self) return;
        self->world().log.Info("Noti Popup close");
        self->showTwoButtonSelectPopup();
    });
}

void KezUtilSample::showTwoButtonSelectPopup() {
    Engine::Ref<KezUtilSample> self(this);
    Kez::TwoButtonPopup::create("Sample", "Kolbi Request crypt test", [self](bool yes) {
        if (!self) return;
        if (yes)
            self->requestKolbiCryptTest();
        else
            self->world().log.Info("Select Popup push cancel button");
    });
}

void KezUtilSample::requestKolbiCryptTest() {
    Engine::JsonValue request = Engine::JsonValue::MakeObject();
    request.Set("testStr", "Test");
    request.Set("testInt", 1234);
    request.Set("testDouble", 1234.1234);
    // Despite its name, this call takes the JSON object and gives back its text. An absent text is
    // posted as an empty string.
    const std::optional<std::string> json = Kez::KezUtil::instance().jsonStrToJsonObj(&request);
    JqHttpsObjectRequestPost("cryptTest", json.value_or(""));
}

void KezUtilSample::JqHttpsObjectRequestPost(const std::string& kolbiFuncName,
                                             const std::string& reqData) {
    // The request object outlives scenes; the sample may not.
    Engine::Ref<KezUtilSample> self(this);
    // JqResult compares against this id, so a second post makes the reply to the first one stale.
    _jqRequestId = Kez::JqHttpsObject::Instance().post(
        kolbiFuncName, reqData, [self](int id, const std::optional<std::string>& res) {
            if (self) self->JqResult(id, res);
        });
}

void KezUtilSample::KezHttpsObjectRequestPost(const std::string& kolbiFuncName,
                                              const std::string& reqData) {
    Kez::KezHttpsObject& kez = Kez::KezHttpsObject::Instance();
    kez.requestUrl(url);
    // Encryption comes before anything is sent. Without a cipher text the method returns and
    // _kezRequestId keeps its earlier value.
    const std::optional<std::string> data = Kez::KezCrypt::AESEncrypt256(reqData, kolbiKey, ivSize);
    if (!data) {
        world().log.Error("KezUtilSample.KezHttpsObjectRequestPost() encrypt fail");
        return;
    }
    // The length field is taken from the plain reqData, so it does not describe the size of the
    // encrypted text in the data field.
    const std::string body = std::string("serviceName=") + serviceName +
                             "&function=" + kolbiFuncName + "&data=" + *data +
                             "&length=" + std::to_string(Kez::KezText::Utf16Length(reqData));
    Engine::Ref<KezUtilSample> self(this);
    _kezRequestId = kez.post(body, [self](int id, const std::optional<std::string>& res) {
        if (self) self->Result(id, res);
    });
}

void KezUtilSample::JqResult(int id, const std::optional<std::string>& resJson) {
    const std::string prefix = "KezUtilSample.JqResult()";
    world().log.Info(prefix + " id : " + std::to_string(id));
    // A superseded reply is logged and dropped. If request 7 was replaced by 8, the reply to 7
    // leaves _jqRequestId at 8 and the one to 8 is still accepted.
    if (id != _jqRequestId) return;
    if (resJson && !resJson->empty()) {
        // Cleared before the popup opens, so a repeated callback with the same id no longer
        // matches.
        _jqRequestId = -1;
        ShowResponse(Kez::KezUtil::instance().jsonObjToJsonStr<CryptTestResponse>(*resJson),
                     "JqHttpsObject", prefix);
        return;
    }
    // The error is looked up by _jqRequestId, so this must happen before the reset to -1.
    const auto error = Kez::JqHttpsObject::Instance().getError(_jqRequestId);
    _jqRequestId = -1;
    world().log.Info(prefix + " response fail 1");
    ShowFailure("JqHttpsObject", error ? error->msg : NoErrorRecord);
}

void KezUtilSample::Result(int id, const std::optional<std::string>& resJson) {
    const std::string prefix = "KezUtilSample.Result()";
    world().log.Info(prefix + " id : " + std::to_string(id));
    if (id != _kezRequestId) return;
    if (resJson && !resJson->empty()) {
        _kezRequestId = -1;
        // A reply the cipher rejects reads as none, like one that is not JSON.
        const std::optional<std::string> plain =
            Kez::KezCrypt::AESDecrypt256(*resJson, kolbiKey, ivSize, &world().log);
        std::optional<CryptTestResponse> response;
        // Without decrypted text the response stays empty, which ShowResponse reports as
        // unreadable.
        if (plain) response = Kez::KezUtil::instance().jsonObjToJsonStr<CryptTestResponse>(*plain);
        ShowResponse(response, "KezHttpsObject", prefix);
        return;
    }
    const auto error = Kez::KezHttpsObject::Instance().getError(_kezRequestId);
    _kezRequestId = -1;
    world().log.Info(prefix + " response fail 1");
    ShowFailure("KezHttpsObject", error ? error->msg : NoErrorRecord);
}

void KezUtilSample::ShowResponse(const std::optional<CryptTestResponse>& response,
                                 const char* objectName, const std::string& logPrefix) {
    Engine::Log& log = world().log;
    if (!response) {
        log.Info(logPrefix + " response unreadable");
        ShowFailure(objectName, UnreadableReply);
        return;
    }
    // A reply can parse and still report failure; detail is read only once both checks have
    // passed.
    if (!response->success) {
        log.Info(logPrefix + " response fail 2");
        ShowFailure(objectName, "success : False");
        return;
    }
    const CryptTestRequest& d = response->detail;
    const std::string text =
        Engine::Format(std::string("testStr(") + objectName + "):{0}\ntestInt:{1}\ntestDouble:{2}",
                       d.testStr, d.testInt, d.testDouble);
    log.Info(logPrefix + " response success\n" + text);
    // The callback needs just the log, so it captures the World and still works when the sample is
    // destroyed before the popup closes.
    Engine::World* world = &this->world();
    Kez::NotiPopup::create(std::string("응답성공(") + objectName + ")", text,
                           [world] { world->log.Info("success popup close"); });
}

void KezUtilSample::ShowFailure(const char* objectName, const std::string& text) {
    Engine::World* world = &this->world();
    Kez::NotiPopup::create(std::string("응답실패(") + objectName + ")", text,
                           [world] { world->log.Info("fail popup close"); });
}
