#include "app/golf/RelayMatchGame.h"

#include <algorithm>
#include <vector>

#include "app/golf/MainMenu.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/account/BackendConnection.h"
#include "game/account/PlayerData.h"
#include "game/core/BallAbility.h"
#include "game/core/BallFlight.h"
#include "game/core/EFieldType.h"
#include "game/core/FieldDefine.h"
#include "game/core/GameManager.h"
#include "game/core/GolfBall.h"
#include "game/core/GolfBallTemplate.h"
#include "game/core/GolfTeeManager.h"
#include "game/core/Golfer.h"
#include "game/core/InputControl.h"
#include "game/core/ShootingInfoSnapshot.h"
#include "game/core/TurnInfo.h"
#include "game/modes/Mode.h"
#include "game/modes/MultiplayMode.h"
#include "game/net/NetworkManager.h"
#include "game/net/Player.h"
#include "game/scenes/AccountSetup.h"
#include "game/shop/FriendMatchPopup.h"
#include "game/shop/MapUIView.h"
#include "game/shop/ProfilePopup.h"
#include "game/shop/UIHome.h"
#include "game/shop/UILeaderboard.h"
#include "game/shop/UISideMenuBottom.h"
#include "game/ui/InterfaceManager.h"

using namespace Vantor;
using Engine::GameObject;
using Engine::World;

// Follows the search once per frame, whoever runs the frames.
class SearchReport : public Engine::Cloneable<SearchReport> {
public:
    RelayMatchGame* game = nullptr;
    void Update() override {
        if (game) game->Frame();
    }
};

namespace {

// The home tab's card of `map`, or the quick-match card for none; -1 when there is none.
int CardOf(const std::string& map) {
    const std::vector<MapUIData>& rows = PlayerData::Instance()->mapUIDatas;
    for (size_t i = 0; i < rows.size(); ++i)
        if (map.empty() ? rows[i].gameType == EGameType::QuickMatch : rows[i].enterTeeName == map)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

RelayMatchGame::RelayMatchGame(World& world, Options options)
    : world_(world), options_(std::move(options)) {}

RelayMatchGame::~RelayMatchGame() {
    if (auto* report = reporter_.Get()) report->game = nullptr;
}

std::unique_ptr<RelayMatchGame> RelayMatchGame::Start(World& world,
                                                      const std::filesystem::path& content,
                                                      const Options& options, std::string& error) {
    std::unique_ptr<BackendConnection> account =
        options.backend ? AccountSetup::Start(world, *options.backend, error)
                        : AccountSetup::Start(world, content, error);
    if (!account) return nullptr;
    std::unique_ptr<RelayMatchGame> game(new RelayMatchGame(world, options));
    game->account_ = std::move(account);

    World::Scope scope(world);
    // The guest plays under the name and rating it was given; the profile carries
    // them to the opponent.
    PlayerData* player = PlayerData::Instance();
    AccountSetup::Rename(world, options.name);
    if (options.score) player->playerInfoData.score = *options.score;
    MainMenu::Open(world, content, false, options.relay);
    UI::UIHome* home = MainMenu::WaitForHome(world);
    const bool friendMatch = !options.inviteFriend.empty() || options.acceptFriendMatch;
    const int card = CardOf(options.map);
    if (!home || (!friendMatch && (card < 0 || card >= static_cast<int>(home->mapUIViews.size()) ||
                                   !home->mapUIViews[card]))) {
        error = home ? "the home tab has no card for '" + options.map + "'"
                     : "the main menu did not come up";
        return nullptr;
    }
    if (!options.inviteFriend.empty()) {
        // The friend is found on the leaderboard tab.
        auto* bottom =
            InterfaceManager::Instance()->GetUIComponent<UI::UISideMenuBottom>("sideMenuBottom");
        if (!bottom) {
            error = "the main menu has no tab bar";
            return nullptr;
        }
        bottom->OnLeaderboardButtonClick();
    } else if (!options.acceptFriendMatch) {
        // As a player would: the 1-vs-1 maps, then the card.
        home->SetActiveMapUI();
        home->mapUIViews[card]->OnClick();
    }
    GameObject* follow = world.CreateGameObject("SearchReport");
    world.DontDestroyOnLoad(follow);
    auto* report = follow->AddComponent<SearchReport>();
    report->game = game.get();
    game->reporter_ = report;
    game->Say(
        !options.inviteFriend.empty() ? "inviting " + options.inviteFriend + " as " + options.name
        : options.acceptFriendMatch   ? "waiting for a friend's invitation as " + options.name
        : options.map.empty()         ? "searching for a quick match as " + options.name
                              : "searching for a match on " + options.map + " as " + options.name);
    return game;
}

bool RelayMatchGame::Frame() {
    World::Scope scope(world_);
    NetworkManager* net = NetworkManager::Instance();
    if (!net) return false;
    if (!paired_ && !options_.inviteFriend.empty()) InviteFriend();
    if (!paired_ && options_.acceptFriendMatch) AcceptInvitation();
    Player* other = net->ConnectPlayerCount() == 2 ? net->GetOtherPlayer() : nullptr;
    if (!paired_ && other && !other->Info().name.empty()) {
        paired_ = true;
        // The account's coins before the game's entry fee.
        coinsBefore_ = PlayerData::Instance()->Coin;
        Say("paired with " + other->Info().name + " on " + net->MatchMapName() + " as " +
            (net->IsServer() ? "host" : "client") + (net->IsAIPlay() ? " (the computer)" : ""));
    }
    if (!inCourse_ && net->IsCourseActive() && net->ConnectPlayerCount() == 2 &&
        world_.sceneManager().GetActiveScene().name() == net->MatchSceneName()) {
        inCourse_ = true;
        Say("in the course scene " + net->MatchSceneName() + " with " +
            std::to_string(net->ConnectPlayerCount()) + " participants");
    }
    if (options_.playOut && inCourse_) PlayOut();
    return inCourse_;
}

bool RelayMatchGame::Finished() const {
    return finishedAt_ >= 0 && world_.time.time - finishedAt_ > kEndWait && coinsSaid_;
}

void RelayMatchGame::PlayOut() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (finishedAt_ >= 0) {
        // The result's fee and reward settle on the back-end meanwhile: then what it
        // keeps, beside what this device shows.
        if (!coinsAsked_ && world_.time.time - finishedAt_ >= kCoinsWait) {
            coinsAsked_ = true;
            Engine::Ref<SearchReport> alive = reporter_;
            account_->client->GetUserVirtualCurrency(
                [this, alive](const std::map<std::string, int>& currency) {
                    if (!alive.Get()) return;
                    const auto coin = currency.find("GC");
                    Say("coins: before " + std::to_string(coinsBefore_) + ", shown " +
                        std::to_string(PlayerData::Instance()->Coin) + ", kept " +
                        (coin == currency.end() ? "none" : std::to_string(coin->second)));
                    coinsSaid_ = true;
                },
                [this, alive](const Services::BackendError& e) {
                    if (!alive.Get()) return;
                    Say("coins: the back-end did not answer: " + e.ErrorReport());
                    coinsSaid_ = true;
                });
        }
        return;
    }
    if (gm->GameState() == EGameState::End) {
        finishedAt_ = world_.time.time;
        Golfer* own = gm->GetOwnerGolfer();
        Golfer* other = gm->GetOtherGolfer();
        const int mine = own ? own->TurnInfo().TotalDistance() : 0;
        const int theirs = other ? other->TurnInfo().TotalDistance() : 0;
        auto* mode = dynamic_cast<MultiplayMode*>(GameManager::GameMode());
        const char* result = gm->IsDropGame          ? "drop"
                             : mine == theirs        ? "draw"
                             : mode && mode->isMyWin ? "win"
                                                     : "loss";
        std::string totals;
        for (int id = 0; id < 2; ++id) {
            Golfer* g = gm->GetGolferByID(id);
            totals += " golfer " + std::to_string(id) + " " +
                      std::to_string(g ? g->TurnInfo().TotalDistance() : -1);
        }
        Say(std::string("game over:") + totals + ", " + result);
        return;
    }
    ReportTurns(*gm);
    Golfer* g = gm->CurrentGolfer();
    if (gm->GameState() != EGameState::Ready || !g || !g->hasAuthority() || !g->Ball ||
        shotRound_ == gm->RoundCount()) {
        readySince_ = -1;
        return;
    }
    // As a player would, a second after the turn opens: the other device has opened it too.
    if (readySince_ < 0) readySince_ = world_.time.time;
    if (world_.time.time - readySince_ < kAimTime) return;
    shotRound_ = gm->RoundCount();
    NetworkManager* net = NetworkManager::Instance();
    Rest rest;
    const float drive = ChooseDrive(*g->Ball, gm->WindVector(), net && net->IsServer(), rest);
    g->Ball->scriptedShot = g->Ball->ComputeShot(gm->WindVector(), {0, 0, drive}, 0);
    if (InputControl* input = g->InputEvent()) input->pullingPower = {0, 0, drive};
    const bool inTime = gm->Timer() > 0;
    g->StartShooting();
    Say("round " + std::to_string(shotRound_) + ": golfer " + std::to_string(g->ID()) +
        " drives at " + std::to_string(drive) + " into the wind (" +
        std::to_string(gm->WindVector().x) + ", " + std::to_string(gm->WindVector().z) + ") with " +
        std::to_string(gm->Timer()) + " s left, to carry " +
        std::to_string(static_cast<int>(rest.carry)) + " and rest " +
        std::to_string(static_cast<int>(rest.distance)) + " out " +
        (rest.onField ? "on the field" : "off it") + " at (" + std::to_string(rest.at.x) + ", " +
        std::to_string(rest.at.z) + ")" + (inTime ? "" : ", too late: the shot is refused"));
}

namespace {

// What the ray from `from` along `dir` meets first within `length`, past the balls
// lying on the course (they are knocked aside, not landed on).
bool FirstHit(Engine::Vector3 from, Engine::Vector3 dir, float length, Engine::RaycastHit& hit) {
    for (int tries = 0; tries < 8 && length > 0; ++tries) {
        if (!Engine::Physics::Raycast(from, dir, hit, length) || !hit.collider) return false;
        if (!hit.collider->CompareTag("Ball")) return true;
        const float past = hit.distance + 2 * GolfBallTemplate::Radius;
        from = from + dir * past;
        length -= past;
    }
    return false;
}

}  // namespace

RelayMatchGame::Rest RelayMatchGame::WhereItRests(GolfBall& ball,
                                                  const ShootingInfoSnapshot& shot) {
    // The ball's own steps, as GolfBall and the physics world take them: drag, the
    // wind's push along the flight, the curve, the body's damping, gravity; then on
    // the ground the surface's friction every step until it is slow enough to stop.
    // The ground's own contact friction is left out, so the roll is if anything long.
    Rest rest;
    BallAbility* ability = ball.Ability();
    if (!ability) return rest;
    BallAbility surfaces(*ability);  // its friction look-up keeps the surface's backspin
    const float dt = ball.world().time.fixedDeltaTime;
    const float damping = BallFlight::BodyDamping(dt);
    Engine::Vector3 p = ball.transform().position();
    Engine::Vector3 v{shot.velocityX, shot.velocityY, shot.velocityZ};
    const Engine::Vector3 dir = BallFlight::RightHandSide(v);
    const Engine::Vector3 addForce{shot.forceX, shot.forceY, shot.forceZ};
    // The surface's friction, as the ball takes it; friction that would turn the ball
    // back stops it.
    auto rub = [&](Engine::Vector3 speed, int layer) {
        const float factor = surfaces.GetPrictionFactor(layer);  // may set the backspin
        const Engine::Vector3 f = BallFlight::Friction(speed, factor, surfaces.backspinValue);
        return f.SqrMagnitude() >= speed.SqrMagnitude() ? Engine::Vector3{} : speed + f;
    };
    std::vector<const Engine::Collider*> passed;
    bool landed = false;
    int landLayer = 0;
    constexpr int kSteps = 60 * 50;  // a minute of the ball's time
    for (int step = 0; step < kSteps; ++step) {
        if (!landed) {
            v = BallFlight::StepInAir(v, addForce, dir, dt);
        } else {
            v = rub(v, landLayer) * damping;
            v.y = 0;
        }
        Engine::Vector3 move = v * dt;
        // What the ball meets on its way this step: a trigger it flies or rolls into
        // (water, out of bounds, or a surface that slows it), or the ground.
        const float length = move.Magnitude();
        if (length > 0) {
            const Engine::Vector3 along = move / length;
            Engine::Vector3 from = p;
            float left = length + GolfBallTemplate::Radius;
            Engine::RaycastHit hit;
            while (left > 0 && FirstHit(from, along, left, hit)) {
                if (!hit.collider->isTrigger()) {
                    if (!landed) {
                        landed = true;
                        landLayer = hit.layer;
                        rest.carry = GolfTeeManager::Instance()->GetDistance(hit.point);
                        move = hit.point + hit.normal * GolfBallTemplate::Radius - p;
                    }
                    break;
                }
                if (hit.collider->CompareTag("OBArea") || hit.layer == FieldDefine::WATER) {
                    rest.at = hit.point;
                    rest.distance = GolfTeeManager::Instance()->GetDistance(hit.point);
                    return rest;
                }
                if (std::find(passed.begin(), passed.end(), hit.collider) == passed.end()) {
                    passed.push_back(hit.collider);
                    v = rub(v, hit.layer);
                }
                from = from + along * (hit.distance + 0.01f);
                left -= hit.distance + 0.01f;
            }
        }
        p = p + move;
        if (landed) {
            // The surface under the rolling ball sets its friction.
            Engine::RaycastHit under;
            if (FirstHit(p + Engine::Vector3::up() * 5.f, Engine::Vector3::down(), 10.f, under)) {
                if (under.collider->CompareTag("OBArea") || under.layer == FieldDefine::WATER)
                    break;
                if (!under.collider->isTrigger()) landLayer = under.layer;
            }
            if (move.Magnitude() < BallFlight::kStopMoveDistance ||
                v.SqrMagnitude() < BallFlight::kStopSqrSpeed) {
                rest.onField = Mode::IsFieldIn(static_cast<EFieldType>(landLayer));
                break;
            }
        }
    }
    rest.at = p;
    rest.distance = GolfTeeManager::Instance()->GetDistance(p);
    return rest;
}

float RelayMatchGame::ChooseDrive(GolfBall& ball, Engine::Vector3 wind, bool host, Rest& rest) {
    // Straight down the tee's line, as a player would: at a pull whose ball, with this
    // wind's carry and the roll after it, comes to rest on the field with room either
    // way (a map may have water across the line at some reaches). The host takes the
    // longest such pull and the other device the shortest, so that a game has a winner.
    const Engine::Vector3 forward = ball.transform().forward();
    auto restsOnField = [&](float pull) {
        rest = WhereItRests(ball, ball.ComputeShot(wind, {0, 0, pull}, 0));
        if (!rest.onField) return false;
        for (float along = -kLandingSpread; along <= kLandingSpread; along += 5.f) {
            Engine::Vector3 above = rest.at + forward * along;
            above.y += 200.f;
            Engine::RaycastHit hit;
            // Water and the out-of-bounds areas are triggers over the ground: the first
            // thing under the point is what the ball would meet.
            if (!FirstHit(above, Engine::Vector3::down(), Engine::Physics::Infinity, hit) ||
                hit.collider->CompareTag("OBArea") ||
                !Mode::IsFieldIn(static_cast<EFieldType>(hit.layer)))
                return false;
        }
        return true;
    };
    for (int step = 0; step <= kPullSteps; ++step) {
        const float pull = host
                               ? kLongestPull - step * (kLongestPull - kShortestPull) / kPullSteps
                               : kShortestPull + step * (kLongestPull - kShortestPull) / kPullSteps;
        if (restsOnField(pull)) return pull;
    }
    // No pull stays on the field: the middle one.
    const float pull = host ? 0.75f : 0.7f;
    rest = WhereItRests(ball, ball.ComputeShot(wind, {0, 0, pull}, 0));
    return pull;
}

void RelayMatchGame::ReportTurns(GameManager& gm) {
    // Each turn's end as this device saw it: the golfers' totals, and a turn that ran
    // out of time (its golfer scores nothing).
    if (gm.GameState() == EGameState::TimesUp && timesUpRound_ != gm.RoundCount()) {
        timesUpRound_ = gm.RoundCount();
        Golfer* g = gm.CurrentGolfer();
        Say("round " + std::to_string(timesUpRound_) + ": golfer " +
            std::to_string(g ? g->ID() : -1) + "'s time ran out on this device");
    }
    if (gm.RoundCount() == reportedRound_) return;
    reportedRound_ = gm.RoundCount();
    if (reportedRound_ == 0) return;
    std::string totals;
    for (int id = 0; id < 2; ++id) {
        Golfer* g = gm.GetGolferByID(id);
        totals += std::string(id ? ", " : "") + "golfer " + std::to_string(id) + " " +
                  std::to_string(g ? g->TurnInfo().TotalDistance() : -1);
    }
    std::string landed;
    if (GolfBall* ball = gm.CurrentBall()) {
        const Engine::Vector3 p = ball->transform().position();
        landed = ", the ball at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
    }
    Say("round " + std::to_string(reportedRound_ - 1) + " over: " + totals + landed);
}

void RelayMatchGame::InviteFriend() {
    if (friendAsked_ || --friendWait_ > 0) return;
    auto* im = InterfaceManager::InstanceOrNull();
    auto* board = im ? im->GetUIComponent<UI::UILeaderboard>("leaderboard") : nullptr;
    UI::ProfilePopup* profile = board ? board->profilePopup.Get() : nullptr;
    if (!profile) return;
    // Every half second, as a player looking at the board would.
    friendWait_ = 30;
    if (profile->IsDisplayed() && profile->selectedPlayfabId.empty()) return;  // still loading
    if (profile->IsDisplayed()) {
        Engine::GameObject* match = profile->matchOnButtonObj.Get();
        if (match && match->activeSelf()) {
            if (auto* button = match->GetComponent<Engine::Button>()) {
                Say("asking " + options_.inviteFriend + " for a friend match");
                friendAsked_ = true;
                button->onClick.Invoke();
            }
            return;
        }
        // Not a friend, or the friend is busy: a look again later.
        profile->OnCloseButtonClick();
        friendWait_ = 60;
        return;
    }
    LeaderBoardEnhancedScroller* list = board->leaderBoardEnhancedScrollerGrade.Get();
    if (!list || !list->selectAction) return;
    for (const auto* rows : {&board->LeaderboardTop, &board->LeaderboardAroundPlayer})
        if (*rows)
            for (const UI::UILeaderboard::Entry& e : **rows)
                if (e.displayName == options_.inviteFriend) {
                    list->selectAction(e.position, LeaderBoardDataBar{}, e);
                    return;
                }
}

void RelayMatchGame::AcceptInvitation() {
    auto* im = InterfaceManager::InstanceOrNull();
    auto* popup = im ? im->GetPopupComponent<UI::FriendMatchPopup>() : nullptr;
    if (!popup || !popup->IsDisplayed()) {
        friendAsked_ = false;
        friendWait_ = 0;
        return;
    }
    // Read for a moment first; one yes for each time it shows.
    if (friendAsked_ || ++friendWait_ < 30) return;
    friendAsked_ = true;
    Say("invited by " + (popup->messageText ? popup->messageText->text : std::string()) +
        ", accepting");
    popup->OnYesButtonClick();
}

void RelayMatchGame::Say(const std::string& line) {
    if (options_.report) options_.report(line);
}
