/*
 * Runs the ball picker of a match: the button that opens it, one scroller for each player's balls,
 * and the use of a ball. OnUpdateTemplate points `currentScroller` at the list of the player to
 * move, and most of the other methods work through it. A pick goes through SetSelectedBallCard to
 * the participant and the golfer. UseBallItem consumes a ball, and OnUpdateBallList then updates
 * the count or falls back to the default ball. Opening the list switches game control off, and
 * Hide switches it on again.
 */
#include "game/ui/UIBallList.h"

#include "engine/render/Animator.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tweens.h"
#include "game/core/GameManager.h"
#include "game/core/GameSetting.h"
#include "game/core/Golfer.h"
#include "game/core/ItemImagesData.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchCatalog.h"
#include "game/core/MatchConnection.h"
#include "game/core/MatchInventory.h"
#include "game/core/MatchParticipant.h"
#include "game/ui/BallCellView.h"
#include "game/ui/BallEnhancedScroller.h"
#include "game/ui/BallListShowButton.h"
#include "game/ui/HudWidgets.h"

namespace Vantor::UI {

namespace {

constexpr int kBallCategory = 2;

// Missing settings count as items allowed.
bool UsableItems() {
    GameSetting* settings = GameSetting::Instance();
    return !settings || settings->IsUsableItem();
}

}  // namespace

// Looked up on first use and then kept. While the connection has no participant the result is null
// and the next call tries again, so callers must check it.
MatchParticipant* UIBallList::Owner() {
    if (!ownerPlayer) ownerPlayer = MatchConnection::Of(world()).OwnParticipant();
    return ownerPlayer;
}

bool UIBallList::MyTurn() const {
    GameManager* gm = GameManager::Instance();
    return gm && gm->IsMyTurn();
}

void UIBallList::ScaleShowButton(float to) {
    if (showButtonRectTr) Engine::Tweens::Scale(showButtonRectTr->transform(), to, 0.1f);
}

void UIBallList::SetupAttribute() {
    // Fetched first because ScaleShowButton does nothing without it.
    if (showButton) showButtonRectTr = showButton->GetComponent<Engine::RectTransform>();
    if (UsableItems()) {
        if (myScroller) myScroller->LoadMyData();
    } else {
        ScaleShowButton(0);
    }
}

void UIBallList::HideButton() { ScaleShowButton(0); }
void UIBallList::ShowButton() { ScaleShowButton(1); }

void UIBallList::ShowButtonPresed() {
    if (MyTurn()) ScaleShowButton(1.2f);
}

void UIBallList::ShowButtonReleased() {
    if (!MyTurn()) return;
    GameManager* gm = GameManager::Instance();
    // When play is not ready, the release just undoes the 1.2 press scale and the list stays shut.
    if (!gm || !gm->IsPlayReady()) {
        ScaleShowButton(1);
        return;
    }
    // The other side is told before the list opens here. Show itself sends nothing and does not
    // check the turn.
    if (MatchParticipant* p = Owner()) p->SendShowBallList();
    Show();
}

void UIBallList::Show() {
    ScaleShowButton(0);
    if (currentScroller) currentScroller->Show();
    SetDisplayed(true);
    if (GameManager* gm = GameManager::Instance()) gm->SetEnableControl(false);
}

void UIBallList::Hide() {
    // Without this check, hiding a list that is not open would bring the button back and switch
    // game control on.
    if (!IsDisplayed()) return;
    ScaleShowButton(1);
    if (currentScroller) currentScroller->Hide();
    SetDisplayed(false);
    if (GameManager* gm = GameManager::Instance()) gm->SetEnableControl(true);
}

// Closes both lists whoever's turn it is, and sets the button's scale at once instead of animating
// it. Unlike Hide, it leaves game control as it is.
void UIBallList::ForceHide() {
    if (!UsableItems()) return;
    if (showButtonRectTr) showButtonRectTr->transform().SetLocalScale({1, 1, 1});
    if (myScroller) myScroller->Hide();
    if (otherScroller) otherScroller->Hide();
    SetDisplayed(false);
}

void UIBallList::OnCloseButtonClick() {
    // A player can close the list just on their own turn, and the other side hears of it before it
    // closes here.
    if (!MyTurn()) return;
    if (MatchParticipant* p = Owner()) p->SendHideBallList();
    Hide();
}

void UIBallList::ShootHide() {
    // The flag makes repeated calls harmless: the animator trigger fires once for each change
    // between shooting and not shooting.
    if (isShootUI) return;
    isShootUI = true;
    if (showButtonAnimator) showButtonAnimator->SetTrigger("Close");
    ScaleShowButton(0);
}

void UIBallList::ShootShow() {
    if (!isShootUI) return;
    isShootUI = false;
    if (showButtonAnimator) showButtonAnimator->SetTrigger("Show");
    // Where items are not allowed, SetupAttribute shrank the button to nothing, and it must stay
    // that way.
    if (UsableItems()) ScaleShowButton(1);
}

void UIBallList::OnUpdateTemplate(bool isMyTurn) {
    if (closeButton) closeButton->SetInteractable(isMyTurn);
    currentScroller = isMyTurn ? myScroller : otherScroller;
    // Read after the switch above, so the button shows the ball of the player now to move. An
    // empty name leaves the old picture in place.
    std::string image = currentScroller ? GetCurrentBallImage(currentScroller->SelectedBallId)
                                        : std::string();
    if (ballButtonImage && !image.empty()) ballButtonImage->sprite = image;
}

std::string UIBallList::GetCurrentItemId(bool isMyTurn) const {
    const BallEnhancedScroller* s = isMyTurn ? myScroller.Get() : otherScroller.Get();
    return s ? s->SelectedBallId : std::string();
}

// Empty when the catalog names no picture: the picture stays as it is.
std::string UIBallList::GetCurrentBallImage(const std::string& id) const {
    std::string name = MatchCatalog::Of(world()).GetCatalogCustomData(id, "imagename");
    return name.empty() ? name : ItemImagesData::CourseBallImage(name);
}

void UIBallList::SetSelectedBallCard(const std::string& itemId) {
    // In a 1-vs-1 match the other device follows the pick; here it is applied at once.
    GameManager* gm = GameManager::Instance();
    bool mine = MyTurn();
    bool multi = MatchConnection::Of(world()).IsMultiPlay();
    MatchParticipant* p = Owner();
    if (multi && p) p->SendBallAbility(itemId);
    // Marks the card and changes the button's picture on this device, in every mode.
    SetSelectedCard(itemId);
    if (p) p->SetBallAbility(itemId);
    if (multi && mine && gm)
        if (Golfer* own = gm->GetOwnerGolfer()) own->SetBallItem(itemId);
    // Comes last because closing also sends the hide message, which then follows the pick.
    if (mine) OnCloseButtonClick();
}

void UIBallList::SetSelectedCard(const std::string& itemId) {
    SelectedItemID = itemId;
    if (currentScroller) currentScroller->SetSelectedCard(itemId);
    std::string image = GetCurrentBallImage(itemId);
    if (ballButtonImage && !image.empty()) ballButtonImage->sprite = image;
}

void UIBallList::SetupOtherPlayerTemplate(const std::vector<std::string>& ballItems,
                                          const std::string& selectedBallId) {
    // The scroller is switched off and the stored list is left untouched.
    if (ballItems.empty()) {
        if (otherScroller) otherScroller->gameObject().SetActive(false);
        return;
    }
    // Kept because RemoveOtherUseBall takes balls out of this copy and reloads the scroller from
    // it.
    listOtherItemId = ballItems;
    if (otherScroller) otherScroller->LoadOtherData(listOtherItemId, selectedBallId);
}

void UIBallList::SetupMyPlayerTemplate(const std::vector<std::string>& listItemId) {
    if (listItemId.empty()) {
        if (myScroller) myScroller->gameObject().SetActive(false);
        return;
    }
    // Lets the list work before the first OnUpdateTemplate call.
    currentScroller = myScroller;
    if (myScroller) myScroller->LoadMyData(listItemId);
}

void UIBallList::RemoveOtherUseBall(const std::string& deleteItemId) {
    if (deleteItemId.empty()) return;
    // Removes one entry per call, so taking A from A, B, A leaves B, A. The loop must stop after
    // the erase, which invalidates the iterator.
    for (auto it = listOtherItemId.begin(); it != listOtherItemId.end(); ++it)
        if (*it == deleteItemId) {
            listOtherItemId.erase(it);
            break;
        }
    UpdateOtherList();
}

void UIBallList::UseBallItem() {
    const MatchConnection& net = MatchConnection::Of(world());
    // In these modes balls are not used up.
    if (net.IsSinglePlay() || net.IsTestPlay() || net.IsTutorial()) return;
    // Against the AI, its turns must not consume the player's own balls.
    if (net.IsAIPlay() && !MyTurn()) return;
    if (!currentScroller) return;
    std::string id = currentScroller->SelectedBallId;
    MatchInventory& inventory = MatchInventory::Of(world());
    // A ball missing from the inventory has nothing to consume.
    if (!inventory.GetItem(kBallCategory, id)) return;
    if (!currentScroller->IsExpireTiemItem(id)) return;
    // The callback checks this reference, so an answer that arrives after the list is destroyed
    // does nothing.
    Engine::Ref<UIBallList> self(this);
    inventory.ConsumeItemBall(id, 1, [self](const std::string& used) {
        if (self) self->OnUpdateBallList(used);
    });
}

void UIBallList::OnUpdateBallList(const std::string& itemId) {
    MatchAccount& account = MatchAccount::Of(world());
    std::string defaultBall = account.GetDefaultBallId();
    // The default ball is never counted down, and using it does not set `IsUsedBall`.
    if (itemId == defaultBall) return;
    GameManager* gm = GameManager::Instance();
    if (gm) gm->IsUsedBall = true;
    std::optional<MatchInventory::HeldItem> item =
        MatchInventory::Of(world()).GetItem(kBallCategory, itemId);
    if (!item) return;
    // A ball whose last use is spent has 0 left: the default ball is selected, the cells are
    // refreshed, the golfer is given the default ball on the player's own turn, and the other side
    // is told to drop the used one. A ball with 2 left, or with no limit, goes to the count update
    // instead.
    if (item->remainingUses && *item->remainingUses <= 0) {
        MatchCatalog::Of(world()).SetSelectItemId(defaultBall, true);
        if (currentScroller) currentScroller->OnUpdateCell();
        if (MyTurn() && gm)
            if (Golfer* own = gm->GetOwnerGolfer()) own->SetBallItem(defaultBall);
        if (MatchParticipant* p = Owner()) p->SendRemoveUseBall(itemId);
    } else if (currentScroller) {
        currentScroller->SetCount(itemId);
    }
    static const char* const tracked[] = {"HOTCHILI", "DESERTFOX", "PIERROT", "GHOST"};
    // Compares the display name and not the item id, so the spelling must match the inventory's
    // exactly.
    for (const char* name : tracked)
        if (item->displayName == name) account.ReportAchievement(name, 1);
}

void UIBallList::SetForceOtherPlayerBallId(const std::string& id) {
    // Changes just the stored id, which GetCurrentItemId then returns; no card is marked here.
    if (otherScroller) otherScroller->SelectedBallId = id;
}

void UIBallList::UpdateMyList() {
    if (myScroller) myScroller->LoadMyData();
}

void UIBallList::UpdateOtherList() {
    // Each reload goes back to the default ball as the selected one.
    if (otherScroller)
        otherScroller->LoadOtherData(listOtherItemId, MatchAccount::Of(world()).GetDefaultBallId());
}

// Each cell holds a group of balls, so the search covers both levels and passes OnSelected the
// position inside the group. False means that no loaded cell has the id.
bool UIBallList::SelectOtherBall(const std::string& id) {
    if (!otherScroller || id.empty()) return false;
    for (auto& cell : otherScroller->listCellView) {
        if (!cell) continue;
        for (size_t i = 0; i < cell->listGroup.size(); ++i)
            if (cell->listGroup[i].id == id) {
                cell->OnSelected(static_cast<int>(i));
                return true;
            }
    }
    return false;
}

bool UIBallList::HasOtherRows() const {
    return otherScroller && !otherScroller->listCellView.empty();
}

UIBallList* UIBallList::Build(Engine::World& w, Engine::GameObject* parent) {
    Engine::GameObject* root = HudWidgets::Node(w, parent, "BallList", {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* rt = root->GetComponent<Engine::RectTransform>();
    // Anchors at opposite corners with a size delta of zero make the root fill its parent.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    auto* list = root->AddComponent<UIBallList>();
    list->myScroller = BallEnhancedScroller::Build(w, root, "MyBalls", "BALLS");
    list->otherScroller = BallEnhancedScroller::Build(w, root, "OtherBalls", "BALLS");
    for (BallEnhancedScroller* s : {list->myScroller.Get(), list->otherScroller.Get()}) {
        s->ballList = list;
        Engine::Image* close = HudWidgets::Button(
            w, s->backgroundRectTr->gameObject().Find("Title") ? &s->backgroundRectTr->gameObject()
                                                                : root,
            "Close", "btn_close", {-90, -60}, {120, 120}, [list] { list->OnCloseButtonClick(); },
            {1, 1});
        // Both lists get a close button, but just the player's own is kept, so OnUpdateTemplate
        // enables and disables that one. A click on the other is stopped by the turn check in
        // OnCloseButtonClick.
        if (s == list->myScroller.Get()) list->closeButton = close->GetComponent<Engine::Button>();
    }
    // Half of the 160 size plus margins of 48 and 96 gives a centre at -128, 176 from the bottom
    // right corner.
    Engine::Image* show = HudWidgets::Button(w, root, "ShowButton", "panel_card", {-48 - 80, 96 + 80},
                                             {160, 160}, {}, {1, 0});
    list->showButton = show->GetComponent<Engine::Button>();
    // Leaves ShowButtonReleased as the single click handler.
    list->showButton->onClick.Clear();
    list->showButton->onClick.Add([list] { list->ShowButtonReleased(); });
    show->gameObject().AddComponent<BallListShowButton>()->ballList = list;
    list->showButtonRectTr = show->GetComponent<Engine::RectTransform>();
    list->ballButtonImage =
        HudWidgets::Picture(w, &show->gameObject(), "Ball", "img_ball", {0, 0}, {120, 120});
    return list;
}

}  // namespace Vantor::UI
