/*
 * Starts a challenge by driving the real menu: it signs in, opens the menu, finds the card for the
 * map, checks its lock and clicks it. Each step needs the one before, and a failure returns null
 * with a reason in `error`. The returned object holds the account connection, so the caller must
 * keep it while the challenge runs, and can ask it whether a result popup shows.
 */
#include "app/golf/ChallengeGame.h"

#include <algorithm>
#include <vector>

#include "app/golf/MainMenu.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/account/BackendConnection.h"
#include "game/account/PlayerData.h"
#include "game/core/MapUIData.h"
#include "game/scenes/AccountSetup.h"
#include "game/scenes/ChallengeScenes.h"
#include "game/shop/MapUIView.h"
#include "game/shop/ShotOutResultPopup.h"
#include "game/shop/SingleEndPopup.h"
#include "game/shop/UIHome.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIRuleContextPopup.h"

using namespace Vantor;
using Engine::World;

// Taps the rules' start whenever they show: nobody else is there to.
class ChallengeRulesTap : public Engine::Cloneable<ChallengeRulesTap> {
public:
    // Looks again at each update, since the popup may not exist yet or may be hidden; the click
    // goes out only while it is displayed.
    void Update() override {
        auto* screens = InterfaceManager::InstanceOrNull();
        auto* rules = screens ? screens->GetPopupComponent<UI::UIRuleContextPopup>() : nullptr;
        if (rules && rules->IsDisplayed()) rules->OnStartButtonClick();
    }
};

bool ChallengeGame::IsChallenge(const std::string& map) {
    const auto& maps = ChallengeScenes::Maps();
    return std::find(maps.begin(), maps.end(), map) != maps.end();
}

std::unique_ptr<ChallengeGame> ChallengeGame::Start(World& world,
                                                    const std::filesystem::path& content,
                                                    const std::string& map, bool unattended,
                                                    std::string& error) {
    std::unique_ptr<BackendConnection> account = AccountSetup::Start(world, content, error);
    if (!account) return nullptr;
    // The constructor is private, out of reach of make_unique. From here the game owns the
    // connection, so an early return below closes it too.
    std::unique_ptr<ChallengeGame> game(new ChallengeGame(world, std::move(account)));

    World::Scope scope(world);
    MainMenu::Open(world, content);
    UI::UIHome* home = MainMenu::WaitForHome(world);
    if (!home) {
        error = "the main menu did not come up";
        return nullptr;
    }
    PlayerData* player = PlayerData::Instance();
    const std::vector<MapUIData>& rows = player->singleMapUIData;
    size_t card = 0;
    while (card < rows.size() && rows[card].enterTeeName != map) ++card;
    // One index serves both the table rows and the menu's cards, so it must lie within both lists
    // and the card itself must exist. An index equal to the row count means that no row has this
    // map.
    if (card >= rows.size() || card >= home->singleUIViews.size() || !home->singleUIViews[card]) {
        error = "the home tab has no challenge card for '" + map + "'";
        return nullptr;
    }
    if (!player->IsChallengeOpen(rows[card].entryfeeCheck)) {
        error = "the challenge '" + map + "' is locked until later";
        return nullptr;
    }
    if (unattended) {
        Engine::GameObject* tap = world.CreateGameObject("ChallengeRulesTap");
        // The rules show after the menu has been left, so the tapping object has to outlive the
        // scene change.
        world.DontDestroyOnLoad(tap);
        tap->AddComponent<ChallengeRulesTap>();
    }
    // As a player would: the challenges, then the card.
    home->SetActiveSingleMapUI();
    home->singleUIViews[card]->OnClick();
    return game;
}

// Either popup counts, and either may be absent; without an interface manager there is no result.
bool ChallengeGame::ShowsResult() const {
    World::Scope scope(world_);
    auto* screens = InterfaceManager::InstanceOrNull();
    if (!screens) return false;
    auto* box = screens->GetPopupComponent<UI::ShotOutResultPopup>();
    auto* coins = screens->GetPopupComponent<UI::SingleEndPopup>();
    return (box && box->IsDisplayed()) || (coins && coins->IsDisplayed());
}

ChallengeGame::ChallengeGame(World& world, std::unique_ptr<BackendConnection> account)
    : world_(world), account_(std::move(account)) {}

ChallengeGame::~ChallengeGame() = default;
