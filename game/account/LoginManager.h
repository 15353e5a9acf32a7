#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/account/LoginInfo.h"
#include "game/core/SingletonComponent.h"
#include "services/backend/IBackendClient.h"

// Sign-in: the server check at start, the first-start path (consent by region, then the
// tutorial) or the silent sign-in by the saved login type, the providers, and the saved
// login record. Every sign-in ends in OnCheckBannedUserResult, which starts the load.
class LoginManager : public SingletonComponent<LoginManager> {
public:
    static constexpr float kServerCheckInterval = 2.0f;

    void Awake() override;
    void Start() override;

    // Settings of the build: the back-end title and the identity of the server check.
    std::string titleId = "G0LF1";
    std::string serverCheckId = "vantor";

    // Login record.
    void LoadLoginData();
    void SaveLoginData();
    bool IsFirstLogin() const { return !loginInfo || loginInfo->isFirstLogin; }

    // Server check, repeated every 2 s until a reply comes.
    void CheckServer();
    void LoginWithPlayFab();
    void OnLoginWithPlayFabComplete(const Services::LoginResult& reply);
    // The title-data scan of a sign-in reply: true when the maintenance notice was shown.
    bool IsMaintanence(const Services::LoginResult& reply);

    void DoLogin();
    void DoSilentLogin();
    std::string GetRegionCode() const;
    void CheckRegionAndPrivacy();
    void OnPolicyComplete();
    void StartTutorial();
    void OnCheckBannedUserResult(bool bBanned);
    void ShowLoginPopup();
    static std::string CheckName(const std::string& name);
    Services::LoginInfoRequest GetPlayerInfoRequestParams() const;
    void SetLoginStatus(const Services::AccountInfo& info);
    void OnPlayFabError(const Services::BackendError& error);

    // Guest sign-in by the device id.
    void DoGuestLogin();
    void OnGuestSilentLogin();
    void OnGuestLoginComplete(const Services::LoginResult& reply);
    void OnGuestLoginError(const Services::BackendError& error);
    void UpdateDisplayName(const std::string& name);

    std::optional<LoginInfo> loginInfo;
    int sy = 0;  // the saved preference "Language"
    bool bCheckServer = false;
    bool bFacebookLogined = false, bGoogleLogined = false, bGameCenterLogined = false;
    std::vector<std::string> GDPRCountryCodes;
    // Server-check sends so far (a reply that comes after the sign-in began is dropped).
    int serverCheckSends = 0;

private:
    Engine::Routine ServerCheckCor();
    void DeviceIdLogin(bool createAccount);
    // Errors that end a sign-in the same way for every provider; true when handled.
    bool HandleCommonLoginError(const Services::BackendError& error);
    void ShowErrorThenLoginPopup(const std::string& key);

    std::optional<Engine::RoutineHandle> serverCheckCor;
    bool serverCheckAnswered = false;
};
