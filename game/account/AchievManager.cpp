/*
 * Keeps the achievement definitions, turns saved percentages into steps and sends reports and
 * reward claims through PlayerData. Setup needs the definitions and the saved map in place,
 * because it derives steps and completion from both. A report changes the local steps first, then
 * SendReport passes the percentage on, and the answer comes back to OnReportAchievComplete, which
 * marks the completion and raises the badge. Reward claims take a similar path through GetReward
 * and GetAchiveRewardComplete.
 */
#include "game/account/AchievManager.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/json/JsonValue.h"
#include "engine/scene/World.h"
#include "game/account/AccountScreens.h"
#include "game/account/PlayerData.h"
#include "game/account/SocialScreens.h"
#include "game/core/ContentRoot.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/RewardPopup.h"
#include "services/social/Social.h"

void AchievManager::Awake() {
    SingletonComponent<AchievManager>::Awake();
    if (isInstance) return;
    world().DontDestroyOnLoad(&gameObject());
    // A list filled before Awake is kept, not read again.
    if (achievInfoList.empty()) LoadDefinitions();
}

bool AchievManager::LoadDefinitions() {
    const auto path = ContentRoot::Get(world()) / DefinitionsFile;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = Engine::JsonValue::Parse(text.str());
    // The checks come before the list is cleared, so a failed read leaves the earlier definitions
    // in place.
    if (!in || !parsed || !parsed->IsObject()) {
        world().log.Error("achievement definitions unreadable: " + path.string());
        return false;
    }
    achievInfoList.clear();
    for (const auto& r : (*parsed)["items"]) {
        AchievInfo a;
        a.name = r["name"].AsString();
        // The title starts as the name, so there is something to show before a localized text is
        // set.
        a.uiTitle = a.name;
        a.androidId = r["androidId"].AsString();
        a.iosId = r["iosId"].AsString();
        // totalStep is a divisor in SendReport, so it is held at 1 or more.
        a.totalStep = std::max(1.0, r["totalStep"].AsDouble(1));
        // The clamp keeps the cast on a declared reward type: 7 becomes 2 (Item) and -1 becomes 0
        // (None).
        a.rewardType =
            static_cast<ERewardType>(std::clamp<int64_t>(r["rewardType"].AsInt(0), 0, 2));
        a.reward = r["reward"].AsString();
        a.rewardAmount = static_cast<int>(r["rewardAmount"].AsInt(0));
        a.isHide = r["isHide"].AsBool(false);
        achievInfoList.push_back(std::move(a));
    }
    return true;
}

void AchievManager::SetCompletedData(const std::string& json) {
    auto parsed = Engine::JsonValue::Parse(json);
    if (!parsed || !parsed->IsObject()) {
        world().log.Warning("AchievementData is unreadable; progress starts empty");
        return;
    }
    // emplace replaces an earlier map with an empty one, so names missing from the new text do not
    // linger.
    auto& map = achievCompletedDic.emplace();
    for (const auto& [name, v] : parsed->Members()) {
        AchievCompletedInfo info;
        info.PercentCompleted = v["PercentCompleted"].AsDouble(0);
        // An infinite or NaN percentage would spread into currentStep, so it counts as no
        // progress.
        if (!std::isfinite(info.PercentCompleted)) info.PercentCompleted = 0;
        info.ReciveReward = v["ReciveReward"].AsBool(false);
        map[name] = info;
    }
}

bool AchievManager::IsInit() {
    return Services::Social::Of(world())
        .CurrentProfile(Services::Social::Network::GamesService)
        .has_value();
}

// Recomputes steps and completion for the whole list from the saved map, so it belongs after
// SetCompletedData. A saved 40 percent of 5 steps gives currentStep 2; a name without an entry
// goes back to 0.
void AchievManager::Setup() {
    if (LanguageManager* language = LanguageManager::InstanceOrNull())
        language->SetAchievementLanguage(achievInfoList);
    for (AchievInfo& a : achievInfoList) {
        const AchievCompletedInfo* saved = nullptr;
        if (achievCompletedDic)
            if (auto it = achievCompletedDic->find(a.name); it != achievCompletedDic->end())
                saved = &it->second;
        a.currentStep = saved ? saved->PercentCompleted * a.totalStep / 100.0 : 0;
        a.completed = saved && saved->PercentCompleted >= 100;
    }
}

// A definition is found by its androidId, or by its name only when it has no androidId. The
// pointer refers into achievInfoList and does not outlive a reload of that list.
AchievInfo* AchievManager::GetAchievInfoWithGPGS(const std::string& androidId) {
    for (AchievInfo& a : achievInfoList) {
        if (a.androidId == androidId) return &a;
        if (a.androidId.empty() && a.name == androidId) return &a;
    }
    return nullptr;
}

bool AchievManager::IsCompleted(const std::string& id) {
    const AchievInfo* a = GetAchievInfoWithGPGS(id);
    return a && a->completed;
}

void AchievManager::ReportAchievement(const std::string& id,
                                      std::function<void(bool)> resultCallback) {
    AchievInfo* a = GetAchievInfoWithGPGS(id);
    if (!a) {
        world().log.Error("Find Not Achievement Information");
        return;
    }
    if (a->completed) {
        world().log.Info("Already achievement complete : " + a->name);
        return;
    }
    // The steps must be full before the answer arrives, because OnReportAchievComplete decides on
    // completion by comparing them with totalStep.
    a->currentStep = a->totalStep;
    SendReport(*a, 100, std::move(resultCallback));
}

// An unknown or already completed achievement answers false at once, without a request.
void AchievManager::ReportAchievement(const std::string& id, double progress,
                                      std::function<void(bool)> resultCallback) {
    AchievInfo* a = GetAchievInfoWithGPGS(id);
    if (!a) {
        world().log.Error("Find Not Achievement Information : " + id);
        if (resultCallback) resultCallback(false);
        return;
    }
    if (a->completed) {
        world().log.Info("Already achievement complete : " + a->name);
        if (resultCallback) resultCallback(false);
        return;
    }
    a->currentStep += progress;
    // With totalStep 5 and currentStep 3, one more step reports 4 / 5 = 80 percent. The cap keeps
    // steps beyond the total at 100.
    SendReport(*a, std::min(100.0, a->currentStep / a->totalStep * 100.0),
               std::move(resultCallback));
}

void AchievManager::SendReport(const AchievInfo& a, double percent,
                               std::function<void(bool)> resultCallback) {
    // The subtraction is valid only for an element of achievInfoList, so callers must not pass a
    // copy. An index is kept because a pointer could dangle if the list were reloaded before the
    // answer.
    const size_t index = static_cast<size_t>(&a - achievInfoList.data());
    reportInfo = index;
    onReportAchievResult = resultCallback;
    Engine::Ref<AchievManager> self(this);
    // The game reports several achievements at once (a game's end): each answer settles
    // its own definition and callback, not the last one sent.
    PlayerData::Instance()->ReportAchievement(
        a.name, percent, [self, index, callback = std::move(resultCallback)](bool ok) mutable {
            AchievManager* m = self.Get();
            // An answer that arrives after the manager is gone is dropped.
            if (!m) return;
            m->reportInfo = index;
            m->onReportAchievResult = std::move(callback);
            m->OnReportAchievComplete(ok);
        });
}

void AchievManager::OnReportAchievComplete(bool success) {
    // The bounds check covers a list that became shorter while the report was under way.
    if (success && reportInfo && *reportInfo < achievInfoList.size()) {
        AchievInfo& a = achievInfoList[*reportInfo];
        // A successful report of partial progress changes nothing here and only runs the callback.
        if (a.currentStep >= a.totalStep) {
            a.completed = true;
            if (achievCompletedDic) {
                // try_emplace leaves an existing entry alone, so its ReciveReward flag survives
                // and only the percentage is raised.
                auto [it, added] =
                    achievCompletedDic->try_emplace(a.name, AchievCompletedInfo{100, false});
                if (!added) it->second.PercentCompleted = 100;
                if (IsInit() && !a.isHide) {
                    world().log.Info("Achivement : " + a.name + " / ID : " + a.androidId);
                    // Falls back to the name in the same way as GetAchievInfoWithGPGS.
                    Services::Social::Of(world()).ReportAchievement(
                        a.androidId.empty() ? a.name : a.androidId, 100);
                }
            }
            SocialScreens::Of(world()).SetAchievementBadge(true);
            IsNewAchievement = true;
        }
    }
    // The pending index and callback are cleared before the callback runs, so a new report started
    // inside it is not wiped afterwards.
    reportInfo.reset();
    if (auto cb = std::exchange(onReportAchievResult, nullptr)) cb(success);
}

// There is a single onRewardResult, so a second claim replaces the callback of the first. It runs
// only after a successful claim.
void AchievManager::GetReward(const std::string& id, std::function<void()> resultCallback) {
    AchievInfo* a = GetAchievInfoWithGPGS(id);
    if (!a) return;
    onRewardResult = std::move(resultCallback);
    Engine::Ref<AchievManager> self(this);
    PlayerData::Instance()->GetAchievementReward(
        a->name, a->reward, std::to_string(a->rewardAmount),
        [self](std::string result, std::string rewardType, std::string reward) {
            if (AchievManager* m = self.Get())
                m->GetAchiveRewardComplete(result, rewardType, reward);
        });
}

void AchievManager::GetAchiveRewardComplete(const std::string& result,
                                            const std::string& rewardType,
                                            const std::string& reward) {
    world().log.Info("Get Achievement Reward Result : " + result);
    AccountScreens& screens = AccountScreens::Of(world());
    if (result != "success") {
        screens.HideWaitingPopup(false);
        AccountScreens::NoticePopup notice;
        notice.message = screens.PopupText(result == "already" ? "ALREADY_ACHIEVEMENT_REWARD"
                                                               : "ACHIEVEMENT_REWARD_FAILED");
        notice.animate = true;
        screens.ShowNoticePopup(notice);
        return;
    }
    if (Vantor::InterfaceManager* ui = Vantor::InterfaceManager::InstanceOrNull())
        if (auto* popup = ui->GetPopupComponent<Vantor::UI::RewardPopup>())
            popup->Setup(rewardType, reward);
    // Emptied before the call, so the callback can start another claim and store its own.
    if (auto cb = std::exchange(onRewardResult, nullptr)) cb();
}

// Marks completion locally, with no report and no badge. It compares androidId alone, without the
// fallback to the name.
void AchievManager::SetAchievmentComplete(const std::string& id) {
    for (AchievInfo& a : achievInfoList) {
        if (a.androidId != id) continue;
        a.currentStep = a.totalStep;
        a.completed = true;
    }
}

bool AchievManager::IsRecivedReward(const std::string& name) {
    // Asking creates an empty map when there was none, so achievCompletedDic is present
    // afterwards.
    auto& map = achievCompletedDic ? *achievCompletedDic : achievCompletedDic.emplace();
    auto it = map.find(name);
    return it != map.end() && it->second.ReciveReward;
}

void AchievManager::SetReciveReward(const std::string& name) {
    if (!achievCompletedDic) {
        // A claimed reward implies a finished achievement, so a missing entry is created at 100
        // percent.
        achievCompletedDic.emplace();
        (*achievCompletedDic)[name] = AchievCompletedInfo{100, true};
        return;
    }
    auto it = achievCompletedDic->find(name);
    if (it == achievCompletedDic->end()) {
        (*achievCompletedDic)[name] = AchievCompletedInfo{100, true};
        return;
    }
    for (AchievInfo& a : achievInfoList)
        if (a.name == name) a.completed = true;
    it->second.ReciveReward = true;
}
