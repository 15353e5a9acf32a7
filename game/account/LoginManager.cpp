/*
 * Carries a player from application start to loaded user data. Start sends a server check that
 * repeats until a first good reply; its title data decides between a maintenance notice and
 * DoLogin, which leads to the consent and tutorial path or to a silent login by the saved type.
 * Guest, social-network and games-service logins each save their type, check maintenance again,
 * fill PlayerData and end in OnCheckBannedUserResult, which loads the user data. The flags
 * bCheckServer and serverCheckAnswered keep the check and the login from running twice, and
 * loginInfo holds the record that is saved between runs.
 */
#include "game/account/LoginManager.h"

#include <algorithm>

#include "engine/files/DataFolder.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"
#include "game/account/AccountConnection.h"
#include "game/account/AccountScreens.h"
#include "game/account/PlayerData.h"
#include "game/texts/LanguageManager.h"
#include "services/device/Device.h"

namespace {

// Relative to the world's data folder; it also names the file in the log messages below.
constexpr const char* kLoginFile = "LoginInfo.bytes";

// GetRegionCode compares the device's country with this list. Both "UK" and "GB" are in it, and a
// match on "GB" is handed on as "UK".
constexpr const char* kAcceptedRegions[] = {
    "US", "KR", "AE", "AG", "AI", "AL", "AM", "AN", "AO", "AR", "AT", "AU", "AW", "AZ", "BA", "BB",
    "BD", "BE", "BF", "BG", "BH", "BJ", "BM", "BN", "BO", "BR", "BS", "BT", "BW", "BY", "BZ", "CA",
    "CG", "CH", "CI", "CL", "CM", "CN", "CO", "CR", "CU", "CV", "CY", "CZ", "DE", "DK", "DM", "DO",
    "DZ", "EC", "EE", "EG", "ES", "FI", "FM", "FR", "GA", "UK", "GB", "GD", "GH", "GM", "GR", "GT",
    "GW", "GY", "HK", "HN", "HR", "HT", "HU", "ID", "IE", "IL", "IN", "IQ", "IR", "IS", "IT", "JM",
    "JO", "JP", "KE", "KG", "KH", "KN", "KW", "KY", "KZ", "LA", "LB", "LC", "LI", "LK", "LR", "LT",
    "LU", "LV", "MA", "MD", "MG", "MK", "ML", "MM", "MN", "MO", "MR", "MS", "MT", "MU", "MW", "MX",
    "MZ", "NA", "NE", "NG", "NI", "NL", "NO", "NP", "NZ", "OM", "PA", "PE", "PG", "PH", "PJ", "PK",
    "PL", "PT", "PW", "PY", "QA", "RO", "RS", "RU", "RW", "SA", "SB", "SC", "SD", "SE", "SG", "SI",
    "SK", "SL", "SN", "SR", "ST", "SV", "SZ", "TC", "TD", "TG", "TH", "TJ", "TM", "TN", "TR", "TT",
    "TW", "TZ", "UA", "UG", "UY", "UZ", "VC", "VE", "VG", "VN", "YE", "ZA", "ZM", "ZW", "MY"};

// Lets IsMaintanence compare title-data keys without regard to case. It works on a copy, so the
// caller's string stays as it is.
std::string Lower(std::string s) {
    // Passing a negative char to tolower is undefined behaviour, so each one goes through unsigned
    // char first.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A borrowed pointer: PlayerData keeps the ownership. It may be null, so callers fetch it anew for
// each use and test it before sending.
Services::IBackendClient* Backend() {
    return PlayerData::Instance()->backend.get();
}

}  // namespace

// The record is loaded here because Start already needs it to choose a language. isInstance is
// read only after the base Awake has run; when it is set, neither Awake nor Start does anything
// more.
void LoginManager::Awake() {
    SingletonComponent<LoginManager>::Awake();
    if (isInstance) return;
    // Matched against the raw locale country and not against GetRegionCode's result, which is why
    // Britain stands here as "GB".
    GDPRCountryCodes = {"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR",
                        "DE", "GR", "HU", "IE", "IT", "LV", "LT", "LU", "MT", "NL",
                        "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB"};
    world().DontDestroyOnLoad(&gameObject());
    LoadLoginData();
}

// If no language is set up yet, a record past its first login uses the stored preference;
// otherwise the device locale decides, so "ja" gives Japanese and "fr" gives English.
void LoginManager::Start() {
    if (isInstance) return;
    LanguageManager* language = LanguageManager::Instance();
    if (!language->IsInit()) {
        // The main scene was started on its own, without the intro scene.
        if (loginInfo && !loginInfo->isFirstLogin) {
            language->Setup(static_cast<SystemLanguage>(sy));
        } else {
            language->Setup(LanguageOfLocale(Services::Device::Of(world()).LocaleLanguage()));
            AccountScreens::Of(world()).SetActiveLoadingBar(false);
        }
    }
    CheckServer();
}

// ---- login record ----

void LoginManager::LoadLoginData() {
    // loginInfo is set on every way out: a missing file and one that FromJson rejects both end in
    // a default record, but only the rejected one logs a warning.
    Engine::DataFolder& folder = world().dataFolder();
    if (auto text = folder.ReadText(kLoginFile)) {
        if (auto info = LoginInfo::FromJson(*text)) {
            loginInfo = *info;
            // The language comes from the preferences and not from the record's own Language
            // field. It is read only together with a valid record, and Start uses it once the
            // first login is over.
            sy = world().prefs().GetInt("Language", 0);
            return;
        }
        world().log.Warning(std::string(kLoginFile) + " is damaged: a first start");
    }
    loginInfo = LoginInfo{};
}

// Saving also ends the first-login state, so a caller that wants to keep that state must not save.
// Without a record nothing is written, the preferences included.
void LoginManager::SaveLoginData() {
    if (!loginInfo) return;
    loginInfo->isFirstLogin = false;
    // A failed write is only logged; the preferences are still saved and the login goes on.
    if (!world().dataFolder().WriteText(kLoginFile, loginInfo->ToJson()))
        world().log.Error(std::string("could not save ") + kLoginFile);
    world().prefs().SetInt("Language", static_cast<int>(LanguageManager::Instance()->Language()));
    world().prefs().Save();
}

// ---- server check ----

void LoginManager::CheckServer() {
    // Both flags are cleared before the coroutine starts, because LoginWithPlayFab and its reply
    // handler do nothing while either is set. An earlier coroutine is stopped so that two do not
    // send side by side.
    bCheckServer = false;
    serverCheckAnswered = false;
    if (serverCheckCor) StopCoroutine(*serverCheckCor);
    serverCheckCor = StartCoroutine(ServerCheckCor());
}

// The loop has no end of its own: OnLoginWithPlayFabComplete stops it at the first accepted reply.
// Until then each pass sends again, so a failed or lost request is repeated after
// kServerCheckInterval seconds.
Engine::Routine LoginManager::ServerCheckCor() {
    for (;;) {
        LoginWithPlayFab();
        co_await Engine::WaitForSeconds{kServerCheckInterval};
    }
}

// Signs in with serverCheckId just to obtain the title data, not to sign the player in. Without a
// client the error is logged and the coroutine tries again on its next pass.
void LoginManager::LoginWithPlayFab() {
    if (bCheckServer || serverCheckAnswered) return;
    Services::IBackendClient* backend = Backend();
    if (!backend) {
        OnPlayFabError(Services::BackendError::Make(Services::BackendErrorCode::ConnectionError,
                                                    "no back-end client"));
        return;
    }
    ++serverCheckSends;
    Services::LoginInfoRequest info;
    info.titleData = true;
    backend->LoginWithCustomId(serverCheckId, true, info,
                               OnReply(&LoginManager::OnLoginWithPlayFabComplete),
                               OnError(&LoginManager::OnPlayFabError));
}

void LoginManager::OnLoginWithPlayFabComplete(const Services::LoginResult& reply) {
    // Sends are not held back while one is unanswered: only the first reply counts, and a
    // late one must not drop the session of the sign-in under way.
    if (serverCheckAnswered || bCheckServer) return;
    serverCheckAnswered = true;
    // This session belongs to serverCheckId and not to the player, so it is dropped before DoLogin
    // begins the player's own sign-in.
    if (Services::IBackendClient* backend = Backend()) backend->ForgetCredentials();
    if (serverCheckCor) {
        StopCoroutine(*serverCheckCor);
        serverCheckCor.reset();
    }
    // When the maintenance popup makes this true, the login stops here and the popup's
    // confirmation quits the game.
    if (!IsMaintanence(reply)) DoLogin();
}

// Besides answering, it stores what the title data brings: the title id for this version and the
// common data. It runs for the server check and again for the player's login reply. The result is
// true only when maintenance is on, this version is not exempt and ShowNoticePopup returned true.
bool LoginManager::IsMaintanence(const Services::LoginResult& reply) {
    PlayerData* player = PlayerData::Instance();
    const std::string version =
        player->versionKey.empty() ? player->GetVersion() : player->versionKey;
    // Lowercased like the keys it is compared with: version "1.2.0" looks for "1.2.0-titleid".
    const std::string titleIdKey = Lower(version + "-TitleId");
    std::string maintenance, skip;
    if (reply.titleData) {
        for (const auto& [key, value] : *reply.titleData) {
            const std::string k = Lower(key);
            if (k == titleIdKey) {
                titleId = value;
                world().log.Info("title id " + value);
            } else if (k == "maintanence") {
                maintenance = value;
            } else if (k == "maintanenceskip") {
                skip = value;
            } else if (k == "commondata") {
                // Text that does not parse leaves the common data already held in place.
                if (auto c = ServerCommonData::Parse(value)) player->commonData = *c;
            }
        }
    }
    // Only these three spellings switch maintenance on; when the key is absent the string is empty
    // and the login goes on.
    if (maintenance != "1" && maintenance != "true" && maintenance != "True") return false;
    // Walks the comma-separated versions that may log in during maintenance. With version "1.2"
    // and the list "1.1,1.2", the piece "1.1" differs, start moves to 4, and "1.2" matches. Pieces
    // are compared whole and untrimmed, so a space after a comma prevents a match.
    if (!skip.empty()) {
        size_t start = 0;
        for (;;) {
            const size_t at = skip.find(',', start);
            if (skip.substr(start, at == std::string::npos ? std::string::npos : at - start) ==
                version)
                return false;
            if (at == std::string::npos) break;
            start = at + 1;
        }
    }
    AccountScreens& screens = AccountScreens::Of(world());
    AccountScreens::NoticePopup notice;
    notice.message = screens.PopupText("SERVER_MAINTANENCE");
    Engine::World* w = &world();
    notice.onConfirm = [w] { Services::Device::Of(*w).Quit(); };
    // If ShowNoticePopup returns false, so does this method, and the login goes on instead of
    // stopping with no notice.
    return screens.ShowNoticePopup(notice);
}

// ---- the sign-in proper ----

void LoginManager::DoLogin() {
    AccountScreens::Of(world()).HideCompanyPopup();
    // Set once a login begins and cleared by CheckServer, so a repeated call starts no second
    // sign-in.
    if (bCheckServer) return;
    bCheckServer = true;
    if (IsFirstLogin())
        CheckRegionAndPrivacy();
    else
        DoSilentLogin();
}

// Goes by the saved type. Guest, None and any type without a case here sign in by device id,
// without permission to create an account.
void LoginManager::DoSilentLogin() {
    switch (loginInfo ? loginInfo->loginType : ELoginType::None) {
        case ELoginType::Google:
            DoGoogleLogin();
            break;
        case ELoginType::Facebook:
            DoFacebookSilentLogin();
            break;
        default:
            OnGuestSilentLogin();
            break;
    }
}

// The result is always an entry of kAcceptedRegions: "KR" stays "KR", "GB" becomes "UK", and an
// empty or unlisted country gives "US".
std::string LoginManager::GetRegionCode() const {
    std::string code = Services::Device::Of(world()).LocaleCountry();
    if (code.empty()) code = "US";
    for (const char* accepted : kAcceptedRegions)
        if (code == accepted) return code == "GB" ? "UK" : code;
    return "US";
}

// Picks the consent popup, if one is due. Korea is recognised by region, the GDPR list by raw
// country, because the region has already turned "GB" into "UK": a British device has region "UK"
// and country "GB" and gets Privacy_EU. When neither matches, the tutorial starts at once.
void LoginManager::CheckRegionAndPrivacy() {
    const std::string region = GetRegionCode();
    const std::string country = Services::Device::Of(world()).LocaleCountry();
    std::string popup;
    if (region == "KR")
        popup = "Privacy_KR";
    else if (std::find(GDPRCountryCodes.begin(), GDPRCountryCodes.end(), country) !=
             GDPRCountryCodes.end())
        popup = "Privacy_EU";
    if (popup.empty()) return StartTutorial();
    // The player answers after this method has returned, so the callback holds a Ref and tests it
    // instead of capturing this.
    Engine::Ref<LoginManager> self(this);
    const bool shown = AccountScreens::Of(world()).ShowPrivacyPopup(popup, region, [self] {
        if (LoginManager* m = self.Get()) m->OnPolicyComplete();
    });
    // A scene without the consent popup must not leave the start stuck.
    if (!shown) {
        world().log.Warning(popup + " is missing");
        StartTutorial();
    }
}

void LoginManager::OnPolicyComplete() {
    StartTutorial();
}

// Puts the record back to a first login in memory only; the file changes at the next
// SaveLoginType. Logins that find no account also arrive here, by way of CheckRegionAndPrivacy.
void LoginManager::StartTutorial() {
    if (!loginInfo) loginInfo = LoginInfo{};
    loginInfo->loginType = ELoginType::None;
    loginInfo->isFirstLogin = true;
    AccountConnection::Of(world()).StartTutorial();
}

// The last step of every login. With false it copies the type from loginInfo into PlayerData and
// loads the user data, so the type must have been saved before. With true, which
// HandleCommonLoginError passes for a banned account, it shows a notice whose confirmation quits.
void LoginManager::OnCheckBannedUserResult(bool bBanned) {
    if (!bBanned) {
        PlayerData* player = PlayerData::Instance();
        player->loginType = loginInfo ? loginInfo->loginType : ELoginType::None;
        player->LoadPlayfabUserData();
        return;
    }
    AccountScreens& screens = AccountScreens::Of(world());
    AccountScreens::NoticePopup notice;
    notice.message = screens.PopupText("PLAYER_BANNED");
    Engine::World* w = &world();
    notice.onConfirm = [w] { Services::Device::Of(*w).Quit(); };
    screens.ShowNoticePopup(notice);
}

void LoginManager::ShowLoginPopup() {
    AccountScreens::Of(world()).ShowLoginPopup();
}

// Names of up to 12 bytes pass unchanged; longer ones are cut to 9 bytes plus "...", 12 in total.
// "ABCDEFGHIJKLM" has 13 and becomes "ABCDEFGHI...".
std::string LoginManager::CheckName(const std::string& name) {
    if (name.size() < 13) return name;
    return name.substr(0, 9) + "...";
}

// Sent with each player login: IsMaintanence needs the title data, and the reply handlers take the
// name, picture and linked identities from the account info.
Services::LoginInfoRequest LoginManager::GetPlayerInfoRequestParams() const {
    Services::LoginInfoRequest info;
    info.titleData = true;
    info.playerProfile = true;
    info.accountInfo = true;
    return info;
}

// Flags are set but not cleared here, so a reply without an identity does not undo an earlier one.
// DoFacebookLink and DoGoogleLink read them to turn down a second link.
void LoginManager::SetLoginStatus(const Services::AccountInfo& info) {
    if (info.hasSocialIdentity) bFacebookLogined = true;
    if (info.hasGamesServiceIdentity) bGoogleLogined = true;
}

// Only logs. It is the whole error handler for the server check and the name and avatar updates,
// which do not hold up the login; the login error handlers call it first and then act on the code.
void LoginManager::OnPlayFabError(const Services::BackendError& error) {
    world().log.Error("Login Error : " + error.message + " / ErrorCode : " + error.name +
                      " / HttpCode : " + std::to_string(error.httpStatus));
}

// The login popup follows the player's confirmation, or opens at once when the error popup was not
// shown, so the player still gets a way to go on.
void LoginManager::ShowErrorThenLoginPopup(const std::string& key) {
    AccountScreens& screens = AccountScreens::Of(world());
    AccountScreens::ErrorPopup popup;
    popup.message = screens.PopupText(key);
    popup.confirmLabel = screens.UiText("ADVIDEONOTREADY_POPUP_CLOSE");
    Engine::Ref<LoginManager> self(this);
    popup.onConfirm = [self] {
        if (LoginManager* m = self.Get()) m->ShowLoginPopup();
    };
    if (!screens.ShowErrorPopup(popup)) ShowLoginPopup();
}

// Deals with the codes that mean the same for every provider. True tells the caller that the code
// was handled here and needs no popup of its own; both cases end in quitting the game.
bool LoginManager::HandleCommonLoginError(const Services::BackendError& error) {
    using Code = Services::BackendErrorCode;
    if (error.code == Code::AccountBanned) {
        OnCheckBannedUserResult(true);
        return true;
    }
    if (error.code == Code::ServiceUnavailable) {
        AccountScreens& screens = AccountScreens::Of(world());
        AccountScreens::ErrorPopup popup;
        popup.message = screens.PopupText("USERINVENTORY_ERROR");
        popup.animate = true;
        Engine::World* w = &world();
        popup.onConfirm = [w] { Services::Device::Of(*w).Quit(); };
        screens.ShowErrorPopup(popup);
        return true;
    }
    return false;
}

// ---- guest ----

void LoginManager::DoGuestLogin() {
    // Allows a new account, for example after the player has refused an existing provider account.
    // OnGuestSilentLogin does not, so a device without an account ends in OnGuestLoginError.
    DeviceIdLogin(true);
}

void LoginManager::OnGuestSilentLogin() {
    DeviceIdLogin(false);
}

void LoginManager::DeviceIdLogin(bool createAccount) {
    Services::IBackendClient* backend = Backend();
    if (!backend) return;
    backend->LoginWithDeviceId(
        Services::Device::Of(world()).DeviceId(), createAccount, GetPlayerInfoRequestParams(),
        OnReply(&LoginManager::OnGuestLoginComplete), OnError(&LoginManager::OnGuestLoginError));
}

// The type is saved first, so it is kept even if the maintenance notice stops the login, and
// OnCheckBannedUserResult finds it at the end.
void LoginManager::OnGuestLoginComplete(const Services::LoginResult& reply) {
    SaveLoginType(ELoginType::Guest);
    if (IsMaintanence(reply)) return;
    PlayerData* player = PlayerData::Instance();
    player->SetPlayfabID(reply.playerId);
    std::string name = reply.accountInfo ? reply.accountInfo->titleDisplayName : std::string();
    // A reply without account info and an account without a name both come here. The new name,
    // such as "Guest4821", is used locally at once without waiting for the back-end's answer.
    if (name.empty()) {
        name = "Guest" + std::to_string(world().random.Range(0, 10000));
        UpdateDisplayName(name);
    }
    player->SetPlayerName(name);
    OnCheckBannedUserResult(false);
}

void LoginManager::OnGuestLoginError(const Services::BackendError& error) {
    OnPlayFabError(error);
    using Code = Services::BackendErrorCode;
    // With the tutorial complete, a missing account is an error and the player may choose another
    // login. Before that it just means a new player, who goes through consent and tutorial.
    if (error.code == Code::AccountNotFound || error.code == Code::AccountDeleted) {
        if (PlayerData::Instance()->IsTutorialComplete)
            ShowErrorThenLoginPopup("ERROR_LOGIN_FAILED");
        else
            CheckRegionAndPrivacy();
        return;
    }
    // Adds a popup only for a ban or an unavailable service; other codes end with the log entry
    // made above.
    HandleCommonLoginError(error);
}

// Callers do not wait for the answer, which is only logged. The name is captured by copy because
// the log line runs when the reply arrives.
void LoginManager::UpdateDisplayName(const std::string& name) {
    Services::IBackendClient* backend = Backend();
    if (!backend) return;
    Engine::Ref<LoginManager> self(this);
    backend->UpdateDisplayName(
        name,
        [self, name](const std::string&) {
            if (LoginManager* m = self.Get())
                m->world().log.Info("Update display name complete : " + name);
        },
        OnError(&LoginManager::OnPlayFabError));
}

// ---- shared by the providers ----

Services::ResultCallback<Services::LoginResult> LoginManager::OnReply(
    void (LoginManager::*handler)(const Services::LoginResult&)) {
    // Turns a member function into a back-end callback. If the Ref no longer yields the manager
    // when the reply arrives, the reply is dropped and the handler does not run.
    Engine::Ref<LoginManager> self(this);
    return [self, handler](const Services::LoginResult& reply) {
        if (LoginManager* m = self.Get()) (m->*handler)(reply);
    };
}

// The counterpart of OnReply for failures, with the same test of the Ref.
Services::ErrorCallback LoginManager::OnError(
    void (LoginManager::*handler)(const Services::BackendError&)) {
    Engine::Ref<LoginManager> self(this);
    return [self, handler](const Services::BackendError& e) {
        if (LoginManager* m = self.Get()) (m->*handler)(e);
    };
}

// An empty confirm is allowed when nothing has to follow the message. Unlike
// ShowErrorThenLoginPopup, it does nothing in place of a popup that was not shown.
void LoginManager::ShowError(const std::string& key, std::function<void()> confirm) {
    AccountScreens& screens = AccountScreens::Of(world());
    AccountScreens::ErrorPopup popup;
    popup.message = screens.PopupText(key);
    popup.confirmLabel = screens.UiText("ADVIDEONOTREADY_POPUP_CLOSE");
    popup.onConfirm = std::move(confirm);
    screens.ShowErrorPopup(popup);
}

void LoginManager::NoticeAlreadyLinked() {
    AccountScreens& screens = AccountScreens::Of(world());
    AccountScreens::NoticePopup notice;
    notice.message = screens.PopupText("POPUP_ALREADY_LINKED");
    screens.ShowNoticePopup(notice);
}

// Asks whether to use the account that already belongs to the identity. If the question was not
// shown it counts as a yes, so that the login does not stop halfway.
void LoginManager::AskAccountAlready(std::function<void()> confirm, std::function<void()> refuse) {
    AccountScreens& screens = AccountScreens::Of(world());
    AccountScreens::NoticePopup notice;
    notice.message = screens.PopupText("ACCOUNT_ALREADY");
    notice.showRefuse = true;
    // Copied and not moved, because confirm may still be called below.
    notice.onConfirm = confirm;
    notice.onRefuse = std::move(refuse);
    if (!screens.ShowNoticePopup(notice)) confirm();
}

// Each successful login or link passes here before OnCheckBannedUserResult, which reads the type
// back from loginInfo.
void LoginManager::SaveLoginType(ELoginType type) {
    if (!loginInfo) loginInfo = LoginInfo{};
    loginInfo->loginType = type;
    SaveLoginData();
}

// The player id is taken from every reply; the link flags change only when account info came with
// it.
void LoginManager::ApplyAccount(const Services::LoginResult& reply) {
    PlayerData::Instance()->SetPlayfabID(reply.playerId);
    if (reply.accountInfo) SetLoginStatus(*reply.accountInfo);
}

// Copies the provider's name and picture to PlayerData and the back-end, then finishes the login.
// It reads the provider's current profile, not the back-end's reply; an empty profile stands in
// when there is none.
void LoginManager::ApplyProviderProfile(Services::Social::Network network) {
    const Services::Social::Profile profile =
        Services::Social::Of(world()).CurrentProfile(network).value_or(Services::Social::Profile{});
    PlayerData* player = PlayerData::Instance();
    const std::string name = CheckName(profile.name);
    UpdateDisplayName(name);
    player->SetPlayerName(name);
    // A provider picture is stored on the account as well. Without one, the first default picture
    // is set locally and not sent.
    if (!profile.pictureUrl.empty()) {
        player->playerInfoData.pictureURL = profile.pictureUrl;
        UpdateAvatarUrl(profile.pictureUrl);
        player->SetPlayerPicture(profile.pictureUrl);
    } else if (!player->defualtProfilePictures.empty()) {
        player->SetPlayerPicture(player->defualtProfilePictures[0]);
    }
    OnCheckBannedUserResult(false);
}

// The caller picks the success handler: SetupFacebookAccount goes straight in,
// OnFacebookLoginComplete first asks about an existing account. Failures go to
// OnFacebookLoginError, which may call this again with createAccount true.
void LoginManager::SocialLogin(const std::string& token, bool createAccount,
                               void (LoginManager::*onReply)(const Services::LoginResult&)) {
    Services::IBackendClient* backend = Backend();
    if (!backend) return;
    backend->LoginWithSocialToken(token, createAccount, GetPlayerInfoRequestParams(),
                                  OnReply(onReply), OnError(&LoginManager::OnFacebookLoginError));
}

// Built like SocialLogin, but failures go to OnGoogleLoginError, which has its own way of creating
// an account.
void LoginManager::GamesLogin(const std::string& code, bool createAccount,
                              void (LoginManager::*onReply)(const Services::LoginResult&)) {
    Services::IBackendClient* backend = Backend();
    if (!backend) return;
    backend->LoginWithGamesServiceCode(code, createAccount, GetPlayerInfoRequestParams(),
                                       OnReply(onReply),
                                       OnError(&LoginManager::OnGoogleLoginError));
}

// The answer is only logged, so a failed update leaves the login untouched.
void LoginManager::UpdateAvatarUrl(const std::string& url) {
    Services::IBackendClient* backend = Backend();
    if (!backend) return;
    Engine::Ref<LoginManager> self(this);
    backend->UpdateAvatarUrl(
        url,
        [self](const Services::Empty&) {
            if (LoginManager* m = self.Get()) m->world().log.Info("Update avatar url complete");
        },
        OnError(&LoginManager::OnPlayFabError));
}

// Used once a provider link has succeeded, so the account keeps a way in when the device id is
// given up. A failure is logged and does not undo the link.
void LoginManager::UnlinkDeviceId() {
    Services::IBackendClient* backend = Backend();
    if (!backend) return;
    Engine::Ref<LoginManager> self(this);
    const std::string id = Services::Device::Of(world()).DeviceId();
    backend->UnlinkDeviceId(
        id,
        [self, id](const Services::Empty&) {
            if (LoginManager* m = self.Get()) m->world().log.Info("Unlink Android Device : " + id);
        },
        OnError(&LoginManager::OnPlayFabError));
}

// ---- social network ----

void LoginManager::DoFacebookLogin() {
    // Signing out first means the sign-in does not build on a session that is already there.
    Services::Social& social = Services::Social::Of(world());
    social.SignOut(Services::Social::Network::SocialNetwork);
    Engine::Ref<LoginManager> self(this);
    social.SignIn(Services::Social::Network::SocialNetwork,
                  [self](Services::Social::Outcome o, const Services::Social::Profile& p) {
                      if (LoginManager* m = self.Get()) m->OnFacebookLogin(o, p);
                  });
}

// createAccount is false, so an identity without an account ends in OnFacebookLoginError, where it
// is decided whether to create one. Cancelling is not an error and just returns to the login
// popup.
void LoginManager::OnFacebookLogin(Services::Social::Outcome outcome,
                                   const Services::Social::Profile& result) {
    if (outcome == Services::Social::Outcome::Cancelled) return ShowLoginPopup();
    if (outcome == Services::Social::Outcome::Success && !result.token.empty()) {
        // Stored before the request, because the error handler repeats the login with this token;
        // DoFacebookLink can reuse it too.
        fbLoginResult = result;
        return SocialLogin(result.token, false, &LoginManager::OnFacebookLoginComplete);
    }
    ShowErrorThenLoginPopup("ERROR_FACEBOOK_FAILED");
}

// Follows a silent login that found no current profile. Unlike OnFacebookLogin, it lets the
// back-end create an account at once and does not fill fbLoginResult.
void LoginManager::OnNewFacebookLogin(Services::Social::Outcome outcome,
                                      const Services::Social::Profile& result) {
    if (outcome == Services::Social::Outcome::Cancelled) return ShowLoginPopup();
    if (outcome == Services::Social::Outcome::Success && !result.token.empty())
        return SocialLogin(result.token, true, &LoginManager::OnFacebookLoginComplete);
    ShowErrorThenLoginPopup("ERROR_FACEBOOK_FAILED");
}

// A current profile goes to SetupFacebookAccount without the question about an existing account,
// since the saved type or the player's confirmation has already settled it. An empty token is not
// sent but treated as a failed sign-in.
void LoginManager::DoFacebookSilentLogin() {
    Services::Social& social = Services::Social::Of(world());
    if (auto current = social.CurrentProfile(Services::Social::Network::SocialNetwork)) {
        if (current->token.empty()) return ShowErrorThenLoginPopup("ERROR_FACEBOOK_FAILED");
        return SocialLogin(current->token, false, &LoginManager::SetupFacebookAccount);
    }
    Engine::Ref<LoginManager> self(this);
    social.SignIn(Services::Social::Network::SocialNetwork,
                  [self](Services::Social::Outcome o, const Services::Social::Profile& p) {
                      if (LoginManager* m = self.Get()) m->OnNewFacebookLogin(o, p);
                  });
}

// A newly created account needs no question. For an existing one the player decides: confirming
// enters it, refusing leads to a guest login.
void LoginManager::OnFacebookLoginComplete(const Services::LoginResult& reply) {
    if (reply.newlyCreated) return SetupFacebookAccount(reply);
    Engine::Ref<LoginManager> self(this);
    // The reply is captured by copy, because the popup is answered after this handler and its
    // reference parameter are gone.
    AskAccountAlready(
        [self, reply] {
            if (LoginManager* m = self.Get()) m->SetupFacebookAccount(reply);
        },
        [self] {
            if (LoginManager* m = self.Get()) m->DoGuestLogin();
        });
}

// As for a guest, the type is saved before the maintenance check. The id and link flags follow,
// and the profile comes last because it ends by loading the user data.
void LoginManager::SetupFacebookAccount(const Services::LoginResult& reply) {
    SaveLoginType(ELoginType::Facebook);
    if (IsMaintanence(reply)) return;
    ApplyAccount(reply);
    GetFacebookProfile();
}

void LoginManager::GetFacebookProfile() {
    ApplyProviderProfile(Services::Social::Network::SocialNetwork);
}

// Serves logins as well as DoFacebookLink, so codes for a missing account stand beside codes for
// an identity that is already taken.
void LoginManager::OnFacebookLoginError(const Services::BackendError& error) {
    OnPlayFabError(error);
    using Code = Services::BackendErrorCode;
    AccountScreens& screens = AccountScreens::Of(world());
    Engine::Ref<LoginManager> self(this);
    switch (error.code) {
        case Code::AccountNotFound:
        case Code::AccountDeleted:
            // Creating an account needs a finished tutorial and the token kept by OnFacebookLogin;
            // the second request differs in createAccount being true. Otherwise the player is
            // treated as new.
            if (PlayerData::Instance()->IsTutorialComplete && fbLoginResult) {
                world().log.Info("Newly facebook account");
                SocialLogin(fbLoginResult->token, true, &LoginManager::OnFacebookLoginComplete);
            } else {
                world().log.Info("Start Tutorial");
                CheckRegionAndPrivacy();
            }
            return;
        case Code::AccountAlreadyLinked:
            // Both the session and the kept result are dropped, so the next DoFacebookLink starts
            // a new sign-in instead of sending the same identity again.
            Services::Social::Of(world()).SignOut(Services::Social::Network::SocialNetwork);
            fbLoginResult.reset();
            screens.HideWaitingPopup(false);
            ShowError("ALREADY_ANOTHER_LINKED", nullptr);
            return;
        case Code::LinkedAccountAlreadyClaimed:
            // Confirming leaves the present account for the one that owns the identity, by way of
            // the silent login.
            return ShowAccountAlreadyClaimed([self] {
                if (LoginManager* m = self.Get()) m->DoFacebookSilentLogin();
            });
        default:
            // A ban or an unavailable service brings its own popup, so the general message is left
            // for the remaining codes.
            if (HandleCommonLoginError(error)) return;
            ShowError("ERROR_FACEBOOK_FAILED", [self] {
                if (LoginManager* m = self.Get())
                    AccountScreens::Of(m->world()).HideWaitingPopup(false);
            });
    }
}

// The identity is another account's already: the player may sign in to that
// one instead (`onConfirm`) or keep this one.
void LoginManager::ShowAccountAlreadyClaimed(std::function<void()> onConfirm) {
    // No refuse handler is set, so refusing starts no login. The waiting popup put up by the link
    // methods is taken down here as well.
    AccountScreens& screens = AccountScreens::Of(world());
    AccountScreens::ErrorPopup popup;
    popup.message = screens.PopupText("ACCOUNT_ALREADY");
    popup.title = screens.PopupText("ERROR_LOGIN_TITLE");
    popup.showRefuse = true;
    popup.onConfirm = std::move(onConfirm);
    screens.ShowErrorPopup(popup);
    screens.HideWaitingPopup(false);
}

// When the identity is already linked, only a notice appears and resultCallback is not kept.
// Otherwise it is held for OnFacebookLinkComplete, which calls it with true.
void LoginManager::DoFacebookLink(std::function<void(bool)> resultCallback) {
    if (bFacebookLogined) return NoticeAlreadyLinked();
    linkResultCallback = std::move(resultCallback);
    AccountScreens::Of(world()).ShowWaitingPopup(false);
    // A result kept from an earlier sign-in is linked directly, without asking the player to sign
    // in again.
    if (fbLoginResult) return OnFacebookLink(Services::Social::Outcome::Success, *fbLoginResult);
    Engine::Ref<LoginManager> self(this);
    Services::Social& social = Services::Social::Of(world());
    social.SignOut(Services::Social::Network::SocialNetwork);
    social.SignIn(Services::Social::Network::SocialNetwork,
                  [self](Services::Social::Outcome o, const Services::Social::Profile& p) {
                      if (LoginManager* m = self.Get()) m->OnFacebookLink(o, p);
                  });
}

// Cancelling takes down the waiting popup without a message, while a failure or an empty token
// also shows an error. The account in use stays as it is in both cases.
void LoginManager::OnFacebookLink(Services::Social::Outcome outcome,
                                  const Services::Social::Profile& result) {
    AccountScreens& screens = AccountScreens::Of(world());
    if (outcome == Services::Social::Outcome::Cancelled) return screens.HideWaitingPopup(false);
    if (outcome != Services::Social::Outcome::Success || result.token.empty()) {
        screens.HideWaitingPopup(false);
        return ShowError("ERROR_FACEBOOK_FAILED", nullptr);
    }
    // result may refer to the content of fbLoginResult itself, when DoFacebookLink reuses it, so
    // nothing may clear that field before the token has been passed on.
    fbLoginResult = result;
    Services::IBackendClient* backend = Backend();
    if (!backend) return;
    Engine::Ref<LoginManager> self(this);
    backend->LinkSocialToken(
        result.token,
        [self](const Services::Empty&) {
            if (LoginManager* m = self.Get()) m->OnFacebookLinkComplete();
        },
        OnError(&LoginManager::OnFacebookLoginError));
}

void LoginManager::OnFacebookLinkComplete() {
    // Saved first, because GetFacebookProfile ends in OnCheckBannedUserResult, which hands this
    // type to PlayerData. The device id is given up only now that the provider leads to the
    // account.
    SaveLoginType(ELoginType::Facebook);
    UnlinkDeviceId();
    GetFacebookProfile();
    if (linkResultCallback) linkResultCallback(true);
}

// ---- games service ----

void LoginManager::DoGoogleLogin() {
    bGoogleInit = true;
    // Silent authentication: a games-service sign-in that is still current.
    OnGoogleLogin(Services::Social::Of(world())
                      .CurrentProfile(Services::Social::Network::GamesService)
                      .has_value());
}

// success must mean that a games-service profile is current, because its token is read without
// another test; DoGoogleLogin derives the value from the same query. That path enters the account
// directly, while a fresh sign-in may still ask about an existing one.
void LoginManager::OnGoogleLogin(bool success) {
    Services::Social& social = Services::Social::Of(world());
    if (success) {
        const auto current = social.CurrentProfile(Services::Social::Network::GamesService);
        return GamesLogin(current->token, false, &LoginManager::SetupGoogleAccount);
    }
    Engine::Ref<LoginManager> self(this);
    social.SignIn(Services::Social::Network::GamesService,
                  [self](Services::Social::Outcome o, const Services::Social::Profile& p) {
                      if (LoginManager* m = self.Get()) m->OnGoogleLoginToAuthRequest(o, p);
                  });
}

void LoginManager::OnGoogleLoginToAuthRequest(Services::Social::Outcome outcome,
                                              const Services::Social::Profile& result) {
    if (outcome == Services::Social::Outcome::Success && !result.token.empty())
        return GamesLogin(result.token, false, &LoginManager::OnGoogleLoginComplete);
    // Cancelling and an empty token count as failures too. Counting from 0, the first failure
    // makes this 1 and leads back to the login popup; the second makes it 2 and ends in a popup
    // that quits.
    ++googleFailedCount;
    world().log.Info("Failed Google Logined");
    if (googleFailedCount == 2) {
        Engine::World* w = &world();
        return ShowError("USERINVENTORY_ERROR", [w] { Services::Device::Of(*w).Quit(); });
    }
    ShowErrorThenLoginPopup("ERROR_GOOGLE_FAILED");
}

// Asks the same question as OnFacebookLoginComplete, but refusing also has to undo the
// games-service sign-in.
void LoginManager::OnGoogleLoginComplete(const Services::LoginResult& reply) {
    if (reply.newlyCreated) return SetupGoogleAccount(reply);
    Engine::Ref<LoginManager> self(this);
    AskAccountAlready(
        [self, reply] {
            if (LoginManager* m = self.Get()) m->SetupGoogleAccount(reply);
        },
        [self] {
            LoginManager* m = self.Get();
            if (!m) return;
            m->bGoogleInit = false;
            // Signed out before the guest login, so that the refused identity does not remain the
            // current profile.
            Services::Social::Of(m->world()).SignOut(Services::Social::Network::GamesService);
            m->DoGuestLogin();
        });
}

// Keeps the order of SetupFacebookAccount: save the type, check maintenance, apply the account,
// then the name and picture.
void LoginManager::SetupGoogleAccount(const Services::LoginResult& reply) {
    SaveLoginType(ELoginType::Google);
    if (IsMaintanence(reply)) return;
    ApplyAccount(reply);
    if (reply.accountInfo && reply.accountInfo->hasSocialIdentity) {
        // The social network's name and picture, stored on the account, come first.
        Services::Social::Profile stored;
        stored.name = reply.accountInfo->titleDisplayName;
        stored.pictureUrl = reply.accountInfo->avatarUrl;
        PlayerData* player = PlayerData::Instance();
        // These values came from the back-end, so they are set locally and not sent back; only the
        // local name is shortened.
        player->SetPlayerName(CheckName(stored.name));
        if (!stored.pictureUrl.empty()) player->SetPlayerPicture(stored.pictureUrl);
        return OnCheckBannedUserResult(false);
    }
    LoadGoogleProfile();
}

void LoginManager::LoadGoogleProfile() {
    ApplyProviderProfile(Services::Social::Network::GamesService);
}

// Serves GamesLogin and also the link request of DoGoogleLink, so it has to cover missing accounts
// and identities that are already taken.
void LoginManager::OnGoogleLoginError(const Services::BackendError& error) {
    OnPlayFabError(error);
    using Code = Services::BackendErrorCode;
    Engine::Ref<LoginManager> self(this);
    AccountScreens& screens = AccountScreens::Of(world());
    switch (error.code) {
        case Code::AccountNotFound:
        case Code::AccountDeleted:
            // Only a player with a finished tutorial gets an account created here. If the tutorial
            // is unfinished or no profile is current, the consent and tutorial path follows.
            if (PlayerData::Instance()->IsTutorialComplete) {
                // A new account for this games-service identity.
                if (auto current = Services::Social::Of(world()).CurrentProfile(
                        Services::Social::Network::GamesService))
                    return GamesLogin(current->token, true, &LoginManager::SetupGoogleAccount);
            }
            return CheckRegionAndPrivacy();
        case Code::LinkedAccountAlreadyClaimed:
            // The player has already agreed in this popup, so the login goes to SetupGoogleAccount
            // without a second question.
            return ShowAccountAlreadyClaimed([self] {
                LoginManager* m = self.Get();
                if (!m) return;
                if (auto current = Services::Social::Of(m->world())
                                       .CurrentProfile(Services::Social::Network::GamesService))
                    m->GamesLogin(current->token, true, &LoginManager::SetupGoogleAccount);
            });
        case Code::InvalidParams:
            // A code the back-end does not accept: asking again would give the same one.
            screens.HideWaitingPopup(false);
            return ShowErrorThenLoginPopup("ERROR_GOOGLE_FAILED");
        default:
            // The result is not needed: a code that is not handled there has already been logged
            // above.
            HandleCommonLoginError(error);
    }
}

void LoginManager::DoGoogleLink() {
    // Either linked identity blocks this link, whereas DoFacebookLink looks only at its own flag.
    if (bGoogleLogined || bFacebookLogined) return NoticeAlreadyLinked();
    AccountScreens::Of(world()).ShowWaitingPopup(false);
    bGoogleInit = true;
    Services::Social& social = Services::Social::Of(world());
    Engine::Ref<LoginManager> self(this);
    // Called at once for a current profile, or later from the sign-in callback, which keeps its
    // own copy. It therefore holds a Ref and looks up the manager and the client when it runs.
    auto link = [self](const std::string& code) {
        LoginManager* m = self.Get();
        Services::IBackendClient* backend = Backend();
        if (!m || !backend) return;
        backend->LinkGamesServiceCode(
            code,
            [self](const Services::Empty&) {
                if (LoginManager* l = self.Get()) l->OnGoogleLinkComplete();
            },
            m->OnError(&LoginManager::OnGoogleLoginError));
    };
    if (auto current = social.CurrentProfile(Services::Social::Network::GamesService))
        return link(current->token);
    social.SignIn(Services::Social::Network::GamesService,
                  [self, link](Services::Social::Outcome o, const Services::Social::Profile& p) {
                      LoginManager* m = self.Get();
                      if (!m) return;
                      // An empty token is treated like a failed sign-in: the waiting popup goes
                      // away, an error appears and no link request is sent.
                      if (o == Services::Social::Outcome::Success && !p.token.empty())
                          return link(p.token);
                      m->world().log.Info("On Google Login Failed");
                      AccountScreens::Of(m->world()).HideWaitingPopup(false);
                      m->ShowError("ERROR_GOOGLE_FAILED", nullptr);
                  });
}

void LoginManager::OnGoogleLinkComplete() {
    // As with the social network, the type is saved before LoadGoogleProfile, whose last step
    // copies it into PlayerData and loads the user data.
    SaveLoginType(ELoginType::Google);
    UnlinkDeviceId();
    LoadGoogleProfile();
}
