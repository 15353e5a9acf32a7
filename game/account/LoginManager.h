#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/account/LoginInfo.h"
#include "game/core/SingletonComponent.h"
#include "services/backend/IBackendClient.h"
#include "services/social/Social.h"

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

    // Social network.
    void DoFacebookLogin();
    void DoFacebookSilentLogin();
    void OnFacebookLogin(Services::Social::Outcome outcome,
                         const Services::Social::Profile& result);
    void OnNewFacebookLogin(Services::Social::Outcome outcome,
                            const Services::Social::Profile& result);
    void OnFacebookLoginComplete(const Services::LoginResult& reply);
    void SetupFacebookAccount(const Services::LoginResult& reply);
    void GetFacebookProfile();
    void OnFacebookLoginError(const Services::BackendError& error);
    void DoFacebookLink(std::function<void(bool)> resultCallback);
    void OnFacebookLink(Services::Social::Outcome outcome, const Services::Social::Profile& result);
    void OnFacebookLinkComplete();

    // Games service.
    void DoGoogleLogin();
    void OnGoogleLogin(bool success);
    void OnGoogleLoginToAuthRequest(Services::Social::Outcome outcome,
                                    const Services::Social::Profile& result);
    void OnGoogleLoginComplete(const Services::LoginResult& reply);
    void SetupGoogleAccount(const Services::LoginResult& reply);
    void LoadGoogleProfile();
    void OnGoogleLoginError(const Services::BackendError& error);
    void DoGoogleLink();
    void OnGoogleLinkComplete();

    void UpdateAvatarUrl(const std::string& url);
    void UnlinkDeviceId();

    std::optional<Services::Social::Profile> fbLoginResult;
    std::function<void(bool)> linkResultCallback;
    bool bGoogleInit = false;
    int googleFailedCount = 0;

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
    // Back-end callbacks that reach this component while it lives.
    Services::ResultCallback<Services::LoginResult> OnReply(
        void (LoginManager::*handler)(const Services::LoginResult&));
    Services::ErrorCallback OnError(void (LoginManager::*handler)(const Services::BackendError&));
    void SocialLogin(const std::string& token, bool createAccount,
                     void (LoginManager::*onReply)(const Services::LoginResult&));
    void GamesLogin(const std::string& code, bool createAccount,
                    void (LoginManager::*onReply)(const Services::LoginResult&));
    // "ACCOUNT_ALREADY": go on with the account that holds the identity, or refuse.
    void AskAccountAlready(std::function<void()> confirm, std::function<void()> refuse);
    void ApplyAccount(const Services::LoginResult& reply);
    void ShowError(const std::string& key, std::function<void()> confirm);
    void NoticeAlreadyLinked();
    void ShowAccountAlreadyClaimed(std::function<void()> onConfirm);
    // The picture and name of the provider's profile; ends the sign-in.
    void ApplyProviderProfile(Services::Social::Network network);
    // Keeps the provider of a completed sign-in or link in the login record.
    void SaveLoginType(ELoginType type);

    std::optional<Engine::RoutineHandle> serverCheckCor;
    bool serverCheckAnswered = false;
};
