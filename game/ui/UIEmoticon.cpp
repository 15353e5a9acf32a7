/*
 * Builds the emoticon panel and plays the bubbles of both players. Build fills the list of frames
 * that Initialize then walks to hand out indexes and callbacks, so it has to come first. A click
 * runs from the frame to OnEmoticonClick, which closes the list, sends the index and shows the
 * bubble here at once. ShowEmoticon serves both players: it picks the picture or text bubble and
 * starts the Bubble coroutine. The handle in bubbles_ and the isDisplayed flag let a newer
 * emoticon replace one still on screen.
 */
#include "game/ui/UIEmoticon.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/core/GameManager.h"
#include "game/core/MatchConnection.h"
#include "game/core/MatchParticipant.h"
#include "game/ui/HudWidgets.h"
#include "game/ui/UIEmoticonFrame.h"

namespace Vantor::UI {

using Engine::Vector2;
using Engine::Vector3;

namespace {

void ScaleTo(Engine::RectTransform* rt, float to) {
    if (rt) Engine::Tweens::Scale(rt->transform(), to, 0.1f);
}

void SetScale(Engine::RectTransform* rt, Vector2 s) {
    if (rt) rt->transform().SetLocalScale({s.x, s.y, 1});
}

}  // namespace

void UIEmoticon::Initialize() {
    UIBase::Initialize();
    const MatchConnection& net = MatchConnection::Of(world());
    // In single play and the tutorial the panel goes inactive and returns before the frames
    // receive their callbacks.
    if (net.IsSinglePlay() || net.IsTutorial()) {
        gameObject().SetActive(false);
        return;
    }
    // This can be null; OnEmoticonClick looks the participant up again in that case.
    ownerPlayer = net.OwnParticipant();
    gameObject().SetActive(true);
    if (listScreenRectTr) listScreenRectTr->gameObject().SetActive(false);
    // The callback tests the Ref before using it, so a click that outlives the panel does nothing.
    Engine::Ref<UIEmoticon> self(this);
    for (size_t i = 0; i < listEmoticons.size(); ++i)
        if (UIEmoticonFrame* f = listEmoticons[i].Get())
            f->Setup(static_cast<int>(i), [self](int index) {
                if (self) self->OnEmoticonClick(index);
            });
    // Bubbles are hidden by scale, not by deactivation; zero is also the size from which Bubble
    // grows them.
    for (EmojiInfo& e : listEmojiInfo) {
        SetScale(e.imageEmojiBgRectTr.Get(), {0, 0});
        SetScale(e.textEmojiBgRectTr.Get(), {0, 0});
    }
}

// The open button shrinks away instead of being deactivated, and game control stays off until
// HideList gives it back, so each way of closing the list has to go through HideList.
void UIEmoticon::ShowList() {
    ScaleTo(showButtonRectTr.Get(), 0);
    if (listScreenRectTr) listScreenRectTr->gameObject().SetActive(true);
    if (GameManager* gm = GameManager::Instance()) gm->SetEnableControl(false);
}

void UIEmoticon::HideList() {
    ScaleTo(showButtonRectTr.Get(), 1);
    if (listScreenRectTr) listScreenRectTr->gameObject().SetActive(false);
    if (GameManager* gm = GameManager::Instance()) gm->SetEnableControl(true);
}

// The local bubble doesn't wait for the other device, and it still plays when there is no
// participant to send through.
void UIEmoticon::OnEmoticonClick(int index) {
    HideList();
    if (!ownerPlayer) ownerPlayer = MatchConnection::Of(world()).OwnParticipant();
    if (ownerPlayer) ownerPlayer->SendEmoticon(index);
    ShowEmoticon(index, 0);
}

void UIEmoticon::ShowEmoticon(int index, int playerIndex) {
    // Bad indexes are dropped before any state changes: with the seven emoticons of Build, 7 or -1
    // leaves a running bubble alone.
    if (playerIndex < 0 || playerIndex > 1) return;
    if (index < 0 || index >= static_cast<int>(listEmoticons.size()) || !listEmoticons[index])
        return;
    EmojiInfo& info = listEmojiInfo[playerIndex];
    // The running coroutine must stop first, or two of them would scale bubbles and clear the flag
    // for the same player. Both bubbles are reset because the earlier emoticon may have been of
    // the other kind. A stopped coroutine never reaches its own last line, so the flag is cleared
    // here.
    if (info.isDisplayed) {
        if (bubbles_[playerIndex]) StopCoroutine(bubbles_[playerIndex]);
        info.isDisplayed = false;
        SetScale(info.imageEmojiBgRectTr.Get(), {0, 0});
        SetScale(info.textEmojiBgRectTr.Get(), {0, 0});
    }
    info.isDisplayed = true;
    const UIEmoticonFrame& frame = *listEmoticons[index];
    Engine::Ref<Engine::RectTransform> target;
    // The label's text alone decides the kind: a frame with an empty label counts as a picture.
    if (frame.Context().empty()) {
        target = info.imageEmojiBgRectTr;
        if (info.imageEmoji) info.imageEmoji->sprite = frame.ImojiSprite();
    } else {
        target = info.textEmojiBgRectTr;
        if (info.textEmoji) info.textEmoji->text = frame.Context();
    }
    // The opponent's bubble is mirrored.
    Vector2 toScale = playerIndex == 0 ? Vector2{1, 1} : Vector2{-1, 1};
    bubbles_[playerIndex] = StartCoroutine(Bubble(playerIndex, target, toScale, showSpeed));
}

Engine::Routine UIEmoticon::Bubble(int playerIndex, Engine::Ref<Engine::RectTransform> target,
                                   Vector2 toScale, float time) {
    auto lerp = [](Vector2 a, Vector2 b, float t) {
        return Vector2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    };
    if (target) {
        Vector2 x0 = target->anchoredPosition();
        Vector3 s = target->transform().localScale();
        Vector2 from{s.x, s.y};
        for (float clock = 0; clock < time;) {
            clock += world().time.deltaTime;
            // The clamp makes the growth end exactly at full scale: a clock of 0.51 over 0.5 would
            // otherwise overshoot to 1.02.
            float k = time > 0 ? std::min(clock / time, 1.f) : 1.f;
            if (!target) break;
            SetScale(target.Get(), lerp(from, toScale, k));
            // Written back each frame, so the bubble stays where it was when the growth began.
            target->SetAnchoredPosition(x0);
            co_await Engine::NextFrame{};
        }
        co_await Engine::WaitForSeconds{emoticonDuration};
        float shrink = playerIndex == 0 ? showSpeed : showSpeed * 0.5f;
        // Shrinking starts from the scale the bubble has now, which keeps the mirrored sign: -1
        // passes through -0.5 to 0 without flipping.
        if (target) {
            Vector3 now = target->transform().localScale();
            from = {now.x, now.y};
        }
        for (float clock = 0; clock < shrink && target;) {
            clock += world().time.deltaTime;
            float k = shrink > 0 ? std::min(clock / shrink, 1.f) : 1.f;
            SetScale(target.Get(), lerp(from, {0, 0}, k));
            co_await Engine::NextFrame{};
        }
        // With a shrink time of zero or less the loop above never runs, so the bubble is hidden
        // directly.
        if (target && shrink <= 0) SetScale(target.Get(), {0, 0});
    }
    listEmojiInfo[playerIndex].isDisplayed = false;
}

// Moves and scales over the same time; the z scale keeps its current value.
void UIEmoticon::PlayAnimation(Engine::RectTransform& rect, float toPositionX, float toScaleX,
                               float toScaleY, float animSpeed) {
    Engine::Tweens::MoveX(rect.transform(), toPositionX, animSpeed);
    Vector3 s = rect.transform().localScale();
    Engine::Tweens::Scale(rect.transform(), Vector3{toScaleX, toScaleY, s.z}, animSpeed);
}

UIEmoticon* UIEmoticon::Build(Engine::World& w, Engine::GameObject* parent) {
    Engine::GameObject* root = HudWidgets::Node(w, parent, "Emoticon", {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* rt = root->GetComponent<Engine::RectTransform>();
    // Anchors on the parent's corners with no extra size make the root cover the parent.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    auto* panel = root->AddComponent<UIEmoticon>();

    // The bubbles hang under the player panels, pointing at them.
    const Engine::Color ink{0.118f, 0.165f, 0.22f, 1};
    for (int p = 0; p < 2; ++p) {
        // Gives 188 and 892, each 188 in from its side of the 1080-wide layout.
        float x = p == 0 ? 48 + 140 : 1080 - 48 - 140;
        EmojiInfo& e = panel->listEmojiInfo[p];
        Engine::Image* pic = HudWidgets::Picture(w, root, p == 0 ? "MyPictureBubble" : "OtherPictureBubble",
                                                 "emo_bubble", {x, -96 - 236 - 90}, {220, 165},
                                                 Engine::Color::white(), {0, 1});
        e.imageEmojiBgRectTr = pic->GetComponent<Engine::RectTransform>();
        e.imageEmoji = HudWidgets::Picture(w, &pic->gameObject(), "Emoji", "", {0, 10}, {120, 120});
        Engine::Image* txt = HudWidgets::Picture(w, root, p == 0 ? "MyTextBubble" : "OtherTextBubble",
                                                 "emo_bubble", {x, -96 - 236 - 90}, {300, 165},
                                                 Engine::Color::white(), {0, 1});
        e.textEmojiBgRectTr = txt->GetComponent<Engine::RectTransform>();
        e.textEmoji = HudWidgets::Label(w, &txt->gameObject(), "Text", {0, 10}, {270, 110}, 36, ink, true);
    }
    // The mirrored bubble's label reads the right way round.
    panel->listEmojiInfo[1].textEmoji->transform().SetLocalScale({-1, 1, 1});
    panel->listEmojiInfo[1].imageEmoji->transform().SetLocalScale({-1, 1, 1});

    Engine::Image* open = HudWidgets::Button(w, root, "Open", "emo_smile", {48 + 70, 96 + 70},
                                             {140, 140}, {}, {0, 0});
    panel->showButtonRectTr = open->GetComponent<Engine::RectTransform>();
    Engine::Ref<UIEmoticon> self(panel);
    open->GetComponent<Engine::Button>()->onClick.Add([self] {
        if (self) self->ShowList();
    });

    // The order in which frames are added becomes the index sent to the other device: 0 to 3 are
    // pictures, 4 to 6 are texts. A change to either table also has to adjust count, the split at
    // 4 and the positions below.
    static const char* const pictures[] = {"emo_smile", "emo_laugh", "emo_wow", "emo_sad"};
    static const char* const texts[] = {"Nice shot!", "Good luck!", "Oops!"};
    constexpr int count = 7;
    Engine::Image* list = HudWidgets::Picture(w, root, "List", "panel_card", {48 + 330, 96 + 180},
                                              {660, 360}, Engine::Color::white(), {0, 0});
    list->raycastTarget = true;
    panel->listScreenRectTr = list->GetComponent<Engine::RectTransform>();
    for (int i = 0; i < count; ++i) {
        bool picture = i < 4;
        // Pictures sit at x -225, -75, 75 and 225 in the upper row, texts at -210, 0 and 210 in
        // the lower one.
        Vector2 at = picture ? Vector2{-225.f + 150.f * static_cast<float>(i), 80}
                             : Vector2{-210.f + 210.f * static_cast<float>(i - 4), -90};
        Vector2 size = picture ? Vector2{130, 130} : Vector2{200, 100};
        Engine::Image* b = HudWidgets::Button(w, &list->gameObject(), "Emoticon" + std::to_string(i),
                                              picture ? pictures[i] : "btn_primary", at, size, {});
        auto* frame = b->gameObject().AddComponent<UIEmoticonFrame>();
        frame->image = b;
        if (!picture) {
            frame->text = HudWidgets::Label(w, &b->gameObject(), "Label", {0, 0}, size, 30,
                                            Engine::Color::white(), true);
            frame->text->text = texts[i - 4];
        }
        Engine::Ref<UIEmoticonFrame> f(frame);
        // The frame's own callback is still empty here; until Initialize runs Setup, a click ends
        // in OnClicked without effect.
        b->GetComponent<Engine::Button>()->onClick.Add([f] {
            if (f) f->OnClicked();
        });
        panel->listEmoticons.push_back(frame);
    }
    HudWidgets::Button(w, &list->gameObject(), "Close", "btn_close", {300, 150}, {100, 100}, [self] {
        if (self) self->HideList();
    });
    return panel;
}

}  // namespace Vantor::UI
