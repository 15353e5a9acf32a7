/*
 * Builds the mail popup from code and fills its list each time it opens. Show requests the mails
 * and starts a routine that waits for both completion flags, hands the gathered mailList to the
 * scroller and empties it. The scroller reports changes through a callback set in Initialize,
 * which lowers currentMailCount, and Hide passes that count on to PlayerData. OnMailCheck is a
 * separate path with its own flags and counter: it only counts mails and lights the dot when there
 * are more than currentMailCount.
 */
#include "game/shop/UIMailBox.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/account/PlayerData.h"
#include "game/shop/MailCellView.h"
#include "game/shop/MailEnhancedScroller.h"
#include "game/shop/ShopWidgets.h"
#include "game/ui/MessageBoxLayout.h"

using Engine::GameObject;

namespace {

constexpr Engine::Vector2 kListSize{920, 1180};
constexpr float kMessageCellHeight = 220;
constexpr float kItemCellHeight = 260;

// A cell template: a card with the sender, the message and the cell's buttons.
template <class Cell>
Cell* CellTemplate(Engine::World& world, GameObject* holder, const char* name, float height,
                   bool gift) {
    GameObject* g = Engine::CreateUiObject(world, name, holder);
    // The card is 40 narrower and 16 lower than its cell: a 220 high message cell holds an 880 by
    // 204 card.
    ShopWidgets::Place(g, {0, 0}, {kListSize.x - 40, height - 16});
    g->AddComponent<Engine::Image>()->sprite = "panel_card";
    // A gift's lines start right of its picture and wrap before its receive button.
    const float textWidth = gift ? 430.f : 520.f;
    // Measured from the card's centre, a gift's text runs from -220 to 210, between the picture's
    // edge at -265 and the button's at 230. A plain message has neither and runs from -320 to 200.
    const float textX = gift ? -5.f : -60.f;
    if (gift) ShopWidgets::Picture(world, g, "Item", "", {-340, 0}, {150, 150});
    ShopWidgets::Label(world, g, "Sender", "", {textX, height / 2 - 60}, {textWidth, 60}, 40)
        ->alignment = Engine::TextAnchor::MiddleLeft;
    ShopWidgets::Label(world, g, "Message", "", {textX, -20}, {textWidth, 120}, 36)->alignment =
        Engine::TextAnchor::MiddleLeft;
    if (gift)
        ShopWidgets::Button(world, g, "Receive", "btn_confirm", "RECEIVE", {330, -30}, {200, 120},
                            [] {});
    ShopWidgets::Button(world, g, "Delete", "btn_danger", "X", {390, height / 2 - 50}, {80, 80},
                        [] {});
    auto* cell = g->AddComponent<Cell>();
    // The object name doubles as the identifier, so the two templates need different names.
    cell->cellIdentifier = name;
    return cell;
}

}  // namespace

UIMailBox* UIMailBox::Build(Engine::World& world, GameObject* parent, GameObject* mailButton) {
    GameObject* root = Vantor::UI::MessageBoxLayout::Root(world, "MailBox", parent);
    auto* box = root->AddComponent<UIMailBox>();
    GameObject* panel = Vantor::UI::MessageBoxLayout::Panel(root);
    box->animRectTr = panel->GetComponent<Engine::RectTransform>();
    // The click handlers hold this reference and test it, because they can outlive the popup.
    Engine::Ref<UIMailBox> self(box);
    const auto parts =
        ShopWidgets::ListPopup(world, root, panel, "MAIL", {0, -40}, kListSize, [self] {
            if (self) self->Hide(false);
        });
    Engine::RecycledList* list = parts.list;
    GameObject* templates = parts.templates;
    auto* scroller = root->AddComponent<MailEnhancedScroller>();
    scroller->scroller = list;
    scroller->messageCellTemplate = CellTemplate<MessageMailCellView>(
        world, templates, "MessageCell", kMessageCellHeight, false);
    scroller->itemCellTemplate =
        CellTemplate<ItemMailCellView>(world, templates, "ItemCell", kItemCellHeight, true);
    Engine::Text* loading =
        ShopWidgets::Label(world, panel, "Loading", "...", {0, -40}, {300, 100}, 60);
    // One loading object is shared by the scroller and the popup, so either can switch it.
    scroller->loadingCircleObj = &loading->gameObject();
    box->scroller = scroller;
    box->loadingCircleObj = &loading->gameObject();

    if (mailButton) {
        Engine::GameObject* dot =
            &ShopWidgets::Picture(world, mailButton, "NewMail", "btn_danger", {50, 50}, {40, 40})
                 ->gameObject();
        // The dot starts dark; OnMailCheck lights it and Show puts it out.
        dot->SetActive(false);
        box->mailAlamObj = dot;
        if (auto* button = mailButton->GetComponent<Engine::Button>())
            button->onClick.Add([self] {
                if (self) self->Show(true);
            });
    }
    root->SetActive(false);
    return box;
}

void UIMailBox::Initialize() {
    UIPopup::Initialize();
    Engine::Ref<UIMailBox> self(this);
    if (scroller)
        scroller->onChangedValues = [self] {
            if (self) self->OnChangedMailCount();
        };
    if (loadingCircleObj) loadingCircleObj->SetActive(false);
}

// The animation argument is ignored: the popup opens with true whatever the caller passes.
void UIMailBox::Show(bool) {
    UIPopup::Show(true);
    SetActiveAlam(false);
    if (loadingCircleObj) loadingCircleObj->SetActive(true);
    Engine::Ref<UIMailBox> self(this);
    PlayerData::Instance()->GetMail([self](std::optional<std::vector<MailInfoGroup>> list) {
        if (self) self->GetPlayFabMailComplete(list);
    });
    // The second mail source is switched off: only the back-end's list is waited for.
    isKolbiMailCopmplete = true;
    // Reopening during a wait replaces the old routine, so two of them never compete for the same
    // flags and list.
    if (listRoutine_) StopCoroutine(*listRoutine_);
    listRoutine_ = StartCoroutine(WaitForMailRequest());
}

void UIMailBox::GetPlayFabMailComplete(
    const std::optional<std::vector<MailInfoGroup>>& reciveMailList) {
    // An absent list adds nothing, but the flag is still set, so a failed request ends the wait
    // with an empty list instead of leaving it running.
    if (reciveMailList)
        mailList.insert(mailList.end(), reciveMailList->begin(), reciveMailList->end());
    isPlayFabMailComplete = true;
}

void UIMailBox::GetKolbiMailComplete(
    const std::optional<std::vector<MailInfoGroup>>& reciveMailList) {
    if (reciveMailList)
        mailList.insert(mailList.end(), reciveMailList->begin(), reciveMailList->end());
    isKolbiMailCopmplete = true;
}

Engine::Routine UIMailBox::WaitForMailRequest() {
    while (!(isPlayFabMailComplete && isKolbiMailCopmplete)) co_await Engine::NextFrame{};
    // Both flags are lowered for the next opening, which would otherwise load before its answer
    // came.
    isPlayFabMailComplete = false;
    isKolbiMailCopmplete = false;
    // The count is taken before the list is emptied. With 5 mails loaded and 2 changes reported by
    // the scroller, Hide stores 3.
    currentMailCount = static_cast<int>(mailList.size());
    if (scroller) scroller->LoadData(mailList);
    // Answers are appended, so without this the next opening would show these mails twice.
    mailList.clear();
    if (loadingCircleObj) loadingCircleObj->SetActive(false);
    listRoutine_.reset();
}

void UIMailBox::Hide(bool bAnimation) {
    PlayerData::Instance()->UpdateMailCount(currentMailCount);
    // Closing during the wait stops the routine, so the scroller is not loaded behind a closed
    // popup.
    if (listRoutine_) StopCoroutine(*listRoutine_);
    listRoutine_.reset();
    UIPopup::Hide(bAnimation);
}

void UIMailBox::OnMailCheck() {
    reciveMailCount = 0;
    Engine::Ref<UIMailBox> self(this);
    PlayerData::Instance()->GetMail([self](std::optional<std::vector<MailInfoGroup>> list) {
        if (self) self->GetPlayFabMailCountComplete(list);
    });
    isReciveKolbiMail = true;
}

void UIMailBox::GetPlayFabMailCountComplete(const std::optional<std::vector<MailInfoGroup>>& list) {
    // An absent list counts as no mails but still counts as an answer.
    if (list) reciveMailCount += static_cast<int>(list->size());
    isRecivePlayFabMail = true;
    // The check ends as soon as both answers are in; it needs no open popup to run.
    if (!(isRecivePlayFabMail && isReciveKolbiMail)) return;
    isRecivePlayFabMail = false;
    isReciveKolbiMail = false;
    world().log.Info("Mail Count : " + std::to_string(reciveMailCount));
    // With 3 mails counted earlier, an answer of 5 lights the dot. An answer of 3 or fewer leaves
    // it as it is; this check never puts it out.
    if (currentMailCount < reciveMailCount) SetActiveAlam(true);
}

void UIMailBox::SetActiveAlam(bool value) {
    if (mailAlamObj) mailAlamObj->SetActive(value);
}
