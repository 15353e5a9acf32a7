#pragma once
#include <optional>
#include <string>

#include "engine/scene/Component.h"

// Sample: shows the two popups, then sends the "cryptTest" request to the
// in-house service through the encrypted request object and shows the answer.
// A second path builds the same form body by hand and sends it through the
// plain request object. The endpoint, the password and the test text are the
// World's Kez settings.
class KezUtilSample : public Engine::Component {
public:
    static constexpr int ivSize = 32;
    static constexpr const char* serviceName = "kezTest";

    struct CryptTestRequest {
        std::string testStr;
        int testInt = 0;
        double testDouble = 0;
        template <class V>
        void Fields(V& v) {
            v("testStr", testStr);
            v("testInt", testInt);
            v("testDouble", testDouble);
        }
    };
    struct CryptTestResponse {
        bool success = false;
        CryptTestRequest detail;
        template <class V>
        void Fields(V& v) {
            v("success", success);
            v("detail", detail);
        }
    };

    void Awake() override;
    void Start() override;

    // The callbacks of the encrypted and the plain request object.
    void JqResult(int id, const std::optional<std::string>& resJson);
    void Result(int id, const std::optional<std::string>& resJson);

protected:
    void initKolbiRequest();
    void showNotiPopup();
    void showTwoButtonSelectPopup();
    void requestKolbiCryptTest();
    void JqHttpsObjectRequestPost(const std::string& kolbiFuncName, const std::string& reqData);
    void KezHttpsObjectRequestPost(const std::string& kolbiFuncName, const std::string& reqData);

    std::string url;
    std::string kolbiKey;  // secret: never logged
    std::string testCheckKey;
    int _jqRequestId = -1;
    int _kezRequestId = -1;

private:
    // The answer of either path: the reply read (none when it could not be),
    // which object it came through and the log prefix of its callback.
    void ShowResponse(const std::optional<CryptTestResponse>& response, const char* objectName,
                      const std::string& logPrefix);
    void ShowFailure(const char* objectName, const std::string& text);
};
