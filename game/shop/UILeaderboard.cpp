/*
 * Fills a tab of ranked lists from the back end and opens a profile popup for a chosen row. A tab
 * button shows its panel, clears the two shared reply slots and sends two reads, one for the top
 * entries and one for those around the player; the list is filled once both have answered. A
 * generation number, raised at each clearing, ties replies to the board asked for last. Choosing a
 * row opens the popup at once and fills in the details when that player's data arrives. Build must
 * set the widgets up before the handlers have something to show, though most handlers tolerate a
 * missing widget.
 */
#include "game/shop/UILeaderboard.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/account/PlayerData.h"
#include "game/net/ProfilePictures.h"
#include "game/account/ReplyReader.h"
#include "game/shop/ProfilePopup.h"
#include "game/shop/UISideMenuTop.h"
#include "game/texts/ContextComponent.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/PointerDownToggle.h"
#include "game/ui/UIPopup.h"
#include "game/shop/ScreenLayout.h"
#include "game/shop/ShopLayout.h"

namespace Vantor::UI {

using Type = LeaderBoardDataBar::LeaderBoardType;

namespace {

// Grade and Friend both fall to the default, "grade". Read names that statistic itself for the
// friends board, so the value returned here matters for the other three.
const char* StatisticOf(UILeaderboard::Board board) {
    switch (board) {
        case UILeaderboard::Board::Best:
            return "best";
        case UILeaderboard::Board::Total:
            return "total";
        default:
            return "grade";
    }
}

// The service's own page size where the board sends no count.
constexpr int kServiceDefaultCount = 10;

// User data arrives as text by key. Both a missing key and a value that does not read as an
// integer give `def`, so a player with no "Win" entry shows 0 wins when the caller passes 0.
int IntOf(const Services::UserDataResult& reply, const char* key, int def) {
    auto it = reply.data.find(key);
    if (it == reply.data.end()) return def;
    auto v = ReplyReader::IntegerOf(it->second.value);
    return v ? static_cast<int>(*v) : def;
}

}  // namespace

// Built once on the first call and shared by reference afterwards. A key that
// OnCompleteFriendSelect looks up must also stand here, or it is never requested and the profile
// falls back to its default value.
const std::vector<std::string>& UILeaderboard::ProfileKeys() {
    static const std::vector<std::string> keys = {"Score",
                                                  "Win",
                                                  "Lose",
                                                  "WinningStreak",
                                                  "BestLongHit",
                                                  "BestAddOn",
                                                  "PracticeDistance",
                                                  "driver",
                                                  "driverUpgradeLevel",
                                                  "PlayerState"};
    return keys;
}

// The flag makes a second call harmless: without it each button would carry its handler twice and
// one press would send the reads twice.
void UILeaderboard::Start() {
    if (listenersAdded_) return;
    listenersAdded_ = true;
    Engine::Ref<UILeaderboard> self(this);
    const auto on = [self](void (UILeaderboard::*f)()) {
        return [self, f] {
            if (self) (self.Get()->*f)();
        };
    };
    for (auto& b : buttonGrades)
        if (b) b->onClick.Add(on(&UILeaderboard::OnClickGrade));
    for (auto& b : buttonRecords)
        if (b) b->onClick.Add(on(&UILeaderboard::OnClickRecord));
    for (auto& b : buttonFriends)
        if (b) b->onClick.Add(on(&UILeaderboard::OnClickFriend));
    // The record board starts on the add-up total.
    if (toggleLongHit) toggleLongHit->SetIsOnWithoutNotify(false);
    // Set without raising a change, and before the handlers are added, so nothing is read from the
    // back end yet. isLongHit and isAddUp both stay false, which is what lets the first
    // OnClickRecord load a board.
    if (toggleAddUp) toggleAddUp->SetIsOnWithoutNotify(true);
    if (toggleLongHit)
        toggleLongHit->onValueChanged.Add([self](bool v) {
            // Switching boards changes both toggles, one to true and one to false. OnClickBest and
            // OnClickTotal ignore the false one, so a switch starts one load rather than two.
            if (self) self->OnClickBest(v);
        });
    if (toggleAddUp)
        toggleAddUp->onValueChanged.Add([self](bool v) {
            if (self) self->OnClickTotal(v);
        });
}

// Call this before starting the reads of a board, not after: Read copies generation_ when it is
// called, so raising the number later would make the new replies count as outdated.
void UILeaderboard::ForgetSlots() {
    LeaderboardTop.reset();
    LeaderboardAroundPlayer.reset();
    ++generation_;
}

// At most one panel stays active. Passing null hides all three, since no existing panel equals it.
void UILeaderboard::ShowPanel(Engine::GameObject* panel) {
    for (Engine::GameObject* p : {gradePanel.Get(), recordPanel.Get(), friendsPanel.Get()})
        if (p) p->SetActive(p == panel);
}

// The grade board is read afresh on each press, unlike the record boards, which return early when
// their board is already chosen.
void UILeaderboard::OnClickGrade() {
    ShowPanel(gradePanel.Get());
    ForgetSlots();
    GetLeaderboardGrade();
    GetLeaderboardAroundPlayerGrade();
}

void UILeaderboard::OnClickRecord() {
    ShowPanel(recordPanel.Get());
    // Raised as a change, so the first look shows the add-up board and later looks keep
    // the board chosen last without reading again.
    OnClickBest(isLongHit);
    // On the first look both flags are false, so this passes true and loads the add-up board.
    // Later one of the flags is set: with isLongHit true this passes false, and with isAddUp true
    // it passes true but stops at the flag.
    OnClickTotal(!isLongHit);
    // The toggles are brought in line with the flags silently; a raised change would run the
    // handlers again from here.
    if (toggleLongHit) toggleLongHit->SetIsOnWithoutNotify(isLongHit);
    if (toggleAddUp) toggleAddUp->SetIsOnWithoutNotify(!isLongHit);
}

void UILeaderboard::OnClickBest(bool change) {
    // Two cases end here: the toggle was switched off, or this board is already the chosen one.
    // Pressing the lit toggle again therefore costs no read.
    if (!change || isLongHit) return;
    isLongHit = true;
    isAddUp = false;
    ForgetSlots();
    ReadTop(Board::Best);
    ReadAround(Board::Best);
    if (longHitList) longHitList->SetActive(true);
    if (addUpList) addUpList->SetActive(false);
}

void UILeaderboard::OnClickTotal(bool change) {
    if (!change || isAddUp) return;
    isLongHit = false;
    isAddUp = true;
    ForgetSlots();
    ReadTop(Board::Total);
    ReadAround(Board::Total);
    if (longHitList) longHitList->SetActive(false);
    if (addUpList) addUpList->SetActive(true);
}

void UILeaderboard::OnClickFriend() {
    ShowPanel(friendsPanel.Get());
    PlayerData* player = PlayerData::InstanceOrNull();
    // Without a player, or with another login type, the link prompt takes the place of the list.
    const bool social = player && player->loginType == ELoginType::Facebook;
    if (linkPrompt) linkPrompt->SetActive(!social);
    if (friendsView) friendsView->SetActive(social);
    // Leaves before ForgetSlots, so showing the prompt does not discard replies still on their way
    // for another board.
    if (!social) return;
    ForgetSlots();
    ReadTop(Board::Friend);
    ReadAround(Board::Friend);
}

void UILeaderboard::ReadTop(Board board) {
    Read(board, true);
}

void UILeaderboard::ReadAround(Board board) {
    Read(board, false);
}

// Sends one of four requests, chosen by top or around and by friends or everyone. Without a player
// or back end nothing is sent and the slots stay empty, so Fill is not reached.
void UILeaderboard::Read(Board board, bool top) {
    PlayerData* player = PlayerData::InstanceOrNull();
    if (!player || !player->backend) return;
    Engine::Ref<UILeaderboard> self(this);
    // Copied into the callback by value. If generation_ is 3 now and another board raises it to 4
    // before the answer comes, OnReply sees 3 against 4 and drops the entries.
    const int generation = generation_;
    auto ok = [self, board, generation, top](const std::vector<Entry>& e) {
        if (self) self->OnReply(board, generation, top, e);
    };
    Engine::Ref<PlayerData> p(player);
    // A failed read leaves its slot empty. The other half may still arrive, but the list is not
    // filled from one half alone.
    auto err = [p](const Services::BackendError& e) {
        if (p) p->OnPlayFabError(e);
    };
    Services::IBackendClient& backend = *player->backend;
    const bool friends = board == Board::Friend;
    if (top && friends)
        backend.GetFriendLeaderboard("grade", 0, kServiceDefaultCount, ok, err);
    else if (top)
        backend.GetLeaderboard(StatisticOf(board), 0, kServiceDefaultCount, ok, err);
    else if (friends)
        backend.GetFriendLeaderboardAroundPlayer("grade", kServiceDefaultCount, ok, err);
    else
        backend.GetLeaderboardAroundPlayer(StatisticOf(board), AroundPlayerCount, ok, err);
}

void UILeaderboard::OnReply(Board board, int generation, bool top,
                            const std::vector<Entry>& entries) {
    // This check comes before the slot is written, because the slots are shared: a late reply from
    // the former board would otherwise be mixed with the new board's entries.
    if (generation != generation_) return;
    (top ? LeaderboardTop : LeaderboardAroundPlayer) = entries;
    // The two replies may come in either order, and the second one triggers the fill. An empty
    // entry list still counts as an answer, since the slot then holds an empty vector rather than
    // nothing.
    if (LeaderboardTop && LeaderboardAroundPlayer) Fill(board);
}

LeaderBoardEnhancedScroller* UILeaderboard::ListOf(Board board) const {
    switch (board) {
        case Board::Grade:
            return leaderBoardEnhancedScrollerGrade.Get();
        case Board::Best:
            return leaderBoardEnhancedScrollerBest.Get();
        case Board::Total:
            return leaderBoardEnhancedScrollerTotal.Get();
        case Board::Friend:
            return leaderBoardEnhancedScrollerFriend.Get();
    }
    // Reached only by a value outside the four enumerators; Fill takes the null as nothing to do.
    return nullptr;
}

// Both slots must hold a value, as they are dereferenced unchecked; OnReply makes sure of that
// before calling.
void UILeaderboard::Fill(Board board) {
    LeaderBoardEnhancedScroller* list = ListOf(board);
    if (!list) return;
    const bool distance = board == Board::Best || board == Board::Total;
    const Type type = distance ? Type::distance : Type::rookie;
    // The top entries go in ahead of those around the player. A player who ranks high can be in
    // both replies, and nothing here removes the duplicate.
    list->AddData(*LeaderboardTop, type, true, false);
    list->AddData(*LeaderboardAroundPlayer, type, false, true);
    Engine::Ref<UILeaderboard> self(this);
    list->selectAction = [self](int i, const LeaderBoardDataBar& row, const Entry& e) {
        if (self) self->FriendSelect(i, row, e);
    };
    // Only the grade board updates the player's own badge and place; the friends board ranks by
    // the same statistic but among friends, so its positions must not be stored as the grade rank.
    if (board == Board::Grade) {
        UpdateGradeRankImage();
        if (PlayerData* player = PlayerData::InstanceOrNull())
            for (const Entry& e : *LeaderboardAroundPlayer)
                if (e.playerId == player->PlayfabID()) {
                    // Positions count from zero, so the leader's 0 becomes place 1. The place is
                    // stored before the top bar is told to refresh its frame.
                    player->SetGradeRankNumber(e.position + 1);
                    // The top bar's frame follows the place.
                    if (auto* im = Vantor::InterfaceManager::InstanceOrNull())
                        if (auto* top = im->GetUIComponent<UISideMenuTop>("sideMenuTop"))
                            top->UpdatePictureFrame();
                    break;
                }
    }
    UpdateList();
}

// The badge follows the player's own score, not the place on the board, so it needs no reply
// entries.
void UILeaderboard::UpdateGradeRankImage() {
    if (!rankImage) return;
    if (PlayerData* player = PlayerData::InstanceOrNull())
        rankImage->sprite = player->GetRankImage(player->GetScore());
}

void UILeaderboard::UpdateList() {
    world().log.Info("UpdateList");
    if (leaderBoardEnhancedScrollerGrade)
        leaderBoardEnhancedScrollerGrade->UpdateleaderBoardCellView();
}

void UILeaderboard::FriendSelect(int iselect, const LeaderBoardDataBar&, const Entry& entry) {
    world().log.Info("FriendSelect " + std::to_string(iselect) + " " + entry.playerId + " " +
                     entry.displayName);
    // Kept for the reply, which carries the user data but not the row's name, country or avatar
    // address. It has to be stored before the request goes out.
    selectFriend = entry;
    selectedFirendPlayFabId = entry.playerId;
    PlayerData* player = PlayerData::InstanceOrNull();
    if (player && player->backend) {
        Engine::Ref<UILeaderboard> self(this);
        Engine::Ref<PlayerData> p(player);
        player->backend->GetUserData(
            entry.playerId, ProfileKeys(),
            [self](const Services::UserDataResult& r) {
                if (self) self->OnCompleteFriendSelect(r);
            },
            [p](const Services::BackendError& e) {
                if (p) p->OnPlayFabError(e);
            });
    }
    // The popup opens without waiting for the data, and also when no request could be sent.
    // Position 4 is passed as place 5.
    if (profilePopup) profilePopup->SetActive(entry.position + 1);
}

// Needs a player, a stored selection and at least one data entry; otherwise the popup keeps what
// it shows. Values start from defaults, such as level "1" and the default driver, and are replaced
// where the reply has the key.
void UILeaderboard::OnCompleteFriendSelect(const Services::UserDataResult& reply) {
    PlayerData* player = PlayerData::InstanceOrNull();
    if (player && selectFriend && !reply.data.empty()) {
        PlayerInfo info;
        std::string driverId = player->GetDefaultDriver();
        std::string level = "1";
        std::string state;
        info.score = IntOf(reply, "Score", selectFriend->statValue);
        // Uses the score set just above, so the two lines cannot change places.
        info.rankSprite = player->GetRankImage(info.score);
        info.winCount = IntOf(reply, "Win", 0);
        info.loseCount = IntOf(reply, "Lose", 0);
        info.winningStreakCount = IntOf(reply, "WinningStreak", 0);
        info.bestLongHitDist = IntOf(reply, "BestLongHit", 0);
        info.bestAddonDist = IntOf(reply, "BestAddOn", 0);
        if (auto it = reply.data.find("driver"); it != reply.data.end())
            driverId = it->second.value;
        if (auto it = reply.data.find("driverUpgradeLevel"); it != reply.data.end())
            level = it->second.value;
        // Only a friend's presence may offer a match.
        if (player->IsFriend(selectedFirendPlayFabId))
            if (auto it = reply.data.find("PlayerState"); it != reply.data.end())
                state = it->second.value;
        // The first default picture stands in until the download ends; the check guards the index
        // against an empty list.
        if (!player->defualtProfilePictures.empty())
            info.picture = player->defualtProfilePictures[0];
        info.name = selectFriend->displayName;
        info.countryCode = selectFriend->countryCode;
        if (profilePopup) {
            if (profilePopup->countryCode.empty()) profilePopup->countryCode = info.countryCode;
            profilePopup->SetOtherPlayerProfile(info, selectedFirendPlayFabId, driverId, level,
                                                state);
            // The player's own picture replaces the default once it has been downloaded.
            Engine::Ref<ProfilePopup> popup(profilePopup.Get());
            // A copy, because selectedFirendPlayFabId changes when another row is chosen while the
            // picture is still loading.
            const std::string shownId = selectedFirendPlayFabId;
            ProfilePictures::Fetch(world(), selectFriend->avatarUrl, info.picture,
                                   [popup, shownId](const std::string& picture) {
                                       // The picture is applied only if the popup still exists and
                                       // still shows the same player; a late download for an
                                       // earlier choice is ignored.
                                       if (popup && popup->selectedPlayfabId == shownId &&
                                           popup->imagePicture)
                                           popup->imagePicture->sprite = picture;
                                   });
        }
    }
    // Cleared even when the reply was empty, so a further reply without a new selection changes
    // nothing.
    selectFriend.reset();
}

namespace {

Engine::GameObject* Box(Engine::World& world, Engine::GameObject* parent, const char* name,
                        Engine::Vector2 at, Engine::Vector2 size) {
    return ScreenLayout::Box(world, parent, name, at, size);
}

Engine::Text* Caption(Engine::World& world, Engine::GameObject* parent, const std::string& text,
                      int fontSize) {
    auto* t = Box(world, parent, "Text", {0, 0}, {0, 0})->AddComponent<Engine::Text>();
    // The box has zero size, but anchors at opposite corners stretch it over the parent, so the
    // text is centred on whatever it labels.
    t->GetComponent<Engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = Engine::TextAnchor::MiddleCenter;
    t->color = Engine::Color::white();
    // Lets a press pass through the words to the button or toggle beneath.
    t->raycastTarget = false;
    return t;
}

// A caption showing the UI text of `key`, following the device's language.
Engine::Text* KeyCaption(Engine::World& world, Engine::GameObject* parent, const char* key,
                         int fontSize) {
    // The text is looked up once here so that the caption is filled from the start; the component
    // added next holds the key and the label for later updates.
    Engine::Text* t = Caption(world, parent, UIPopup::UIText(key), fontSize);
    auto* context = t->gameObject().AddComponent<ContextComponent>();
    context->id = key;
    context->text = t;
    return t;
}

// The tab is laid out from its top down: in the main scene it is the room between the top
// and bottom bars, not the whole screen.
Engine::GameObject* PinTop(Engine::GameObject* g, float x, float fromTop) {
    auto* rt = g->GetComponent<Engine::RectTransform>();
    // Both anchors sit at the parent's top centre, so the size is kept and x counts from the
    // middle. Heights grow upwards, hence the minus: 90 from the top becomes y = -90.
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetAnchoredPosition({x, -fromTop});
    return g;
}

// A panel filling the tab, or a list filling it below `fromTop`.
Engine::GameObject* Stretch(Engine::GameObject* g, float fromTop = 0, float side = 0) {
    // Offsets are measured from the parent's corners, inwards being positive at the lower left and
    // negative at the upper right. With fromTop 300 and side 20 they are (20, 20) and (-20, -300);
    // with the defaults the parent is filled completely.
    auto* rt = g->GetComponent<Engine::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({side, side});
    rt->SetOffsetMax({-side, -fromTop});
    return g;
}

Engine::Button* TabButton(Engine::World& world, Engine::GameObject* parent, const char* name,
                          float x, const char* key) {
    // At 280 wide, with centres 300 apart (-380, -80 and 220), the three buttons keep a gap of 20.
    Engine::GameObject* g = PinTop(Box(world, parent, name, {0, 0}, {280, 120}), x, 90);
    g->AddComponent<Engine::Image>()->sprite = "btn_primary";
    KeyCaption(world, g, key, 44);
    return g->AddComponent<Engine::Button>();
}

// One of the two record boards' switches: the one chosen is lit, the other stays plain, and
// a press picks its board (pressing the chosen one again keeps it).
Engine::Toggle* RecordToggle(Engine::World& world, Engine::ToggleGroup& group, const char* name,
                             float x, const char* key) {
    Engine::GameObject* g =
        PinTop(Box(world, &group.gameObject(), name, {0, 0}, {420, 100}), x, 225);
    g->AddComponent<Engine::Image>()->sprite = "btn_primary";
    Engine::GameObject* lit = Box(world, g, "On", {0, 0}, {0, 0});
    lit->GetComponent<Engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    auto* litImage = lit->AddComponent<Engine::Image>();
    litImage->sprite = "btn_warning";
    // The lit image covers the whole button, so it must not take the press meant for the toggle
    // below it.
    litImage->raycastTarget = false;
    KeyCaption(world, g, key, 40);
    auto* toggle = g->AddComponent<PointerDownToggle>();
    toggle->graphic = litImage;
    // Both toggles must join the same group, since the group is what ties switching one on to
    // switching the other off.
    toggle->SetGroup(&group);
    return toggle;
}

}  // namespace

UILeaderboard* UILeaderboard::Build(Engine::World& world, Engine::GameObject* parent) {
    Engine::GameObject* root = Engine::CreateUiObject(world, "UILeaderboard", parent);
    auto* rt = root->GetComponent<Engine::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    root->AddComponent<Engine::Image>()->sprite = "panel_dark";
    auto* tab = root->AddComponent<UILeaderboard>();
    tab->id = "leaderboard";
    // Left of the top bar's settings button, which hangs below the bar's right end.
    tab->buttonGrades.emplace_back(TabButton(world, root, "GradeButton", -380, "LEADER_RANK"));
    tab->buttonRecords.emplace_back(TabButton(world, root, "RecordButton", -80, "LEADER_RECORD"));
    tab->buttonFriends.emplace_back(TabButton(world, root, "FriendButton", 220, "LEADER_FRIEND"));

    // The lists fill the tab below its buttons and the badge or toggles.
    constexpr float kListTop = 300, kListSide = 20;
    // Position and size are left empty at building because Stretch sets them right after, giving
    // all four lists the same room.
    auto list = [&](Engine::GameObject* panel, const char* name) {
        LeaderBoardEnhancedScroller* l = LeaderBoardEnhancedScroller::Build(world, panel, name, {}, {});
        Stretch(&l->gameObject(), kListTop, kListSide);
        return l;
    };
    Engine::GameObject* grade = Stretch(Box(world, root, "GradePanel", {0, 0}, {0, 0}));
    tab->gradePanel = grade;
    auto* rank = PinTop(Box(world, grade, "RankImage", {0, 0}, {110, 110}), 0, 225)
                     ->AddComponent<Engine::Image>();
    // A starting picture; UpdateGradeRankImage replaces it once the grade board is filled.
    rank->sprite = "badge_rank_1";
    tab->rankImage = rank;
    tab->leaderBoardEnhancedScrollerGrade = list(grade, "GradeList");

    Engine::GameObject* record = Stretch(Box(world, root, "RecordPanel", {0, 0}, {0, 0}));
    tab->recordPanel = record;
    auto* boards = record->AddComponent<Engine::ToggleGroup>();
    tab->toggleLongHit =
        RecordToggle(world, *boards, "LongHitToggle", -240, "LEADER_RECORD_LONGHIT");
    tab->toggleAddUp = RecordToggle(world, *boards, "AddUpToggle", 240, "LEADER_RECORD_ADDUP");
    tab->leaderBoardEnhancedScrollerBest = list(record, "BestList");
    // The same object as the list, not a wrapper around it, so OnClickBest and OnClickTotal show
    // and hide the list itself. Both record lists start active inside the hidden panel, and the
    // first look at the board hides this one.
    tab->longHitList = &tab->leaderBoardEnhancedScrollerBest->gameObject();
    tab->leaderBoardEnhancedScrollerTotal = list(record, "TotalList");
    tab->addUpList = &tab->leaderBoardEnhancedScrollerTotal->gameObject();
    record->SetActive(false);

    Engine::GameObject* friends = Stretch(Box(world, root, "FriendPanel", {0, 0}, {0, 0}));
    tab->friendsPanel = friends;
    Engine::GameObject* prompt = Box(world, friends, "LinkPrompt", {0, 0}, {900, 300});
    prompt->AddComponent<Engine::Image>()->sprite = "panel_card";
    // Dark words on the white card.
    KeyCaption(world, prompt, "LEADER_CONNECT_WARNING", 40)->color = ShopLayout::TextDark;
    tab->linkPrompt = prompt;
    tab->leaderBoardEnhancedScrollerFriend = list(friends, "FriendList");
    tab->friendsView = &tab->leaderBoardEnhancedScrollerFriend->gameObject();
    // The record and friends panels start hidden and the grade panel stays active, the same state
    // ShowPanel leaves after a press on the grade button.
    friends->SetActive(false);

    // Placed under `parent` beside the tab rather than inside it, so the popup is not bound to the
    // tab's area or hidden along with it.
    tab->profilePopup = ProfilePopup::Build(world, parent);
    tab->Initialize();
    return tab;
}

}  // namespace Vantor::UI
