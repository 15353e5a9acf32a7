#pragma once
#include <optional>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "game/account/MailInfoGroup.h"
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine
class MailEnhancedScroller;

// The mailbox popup: lists the back-end's mails when it opens, receives gifts and deletes
// mails through its cells, keeps the count of mails seen ("MailCount") and drives the
// new-mail dot of the main scene.
class UIMailBox : public Vantor::UI::UIPopup {
public:
    Engine::Ref<MailEnhancedScroller> scroller;
    Engine::Ref<Engine::GameObject> mailAlamObj;
    Engine::Ref<Engine::GameObject> loadingCircleObj;
    bool isPlayFabMailComplete = false;
    bool isKolbiMailCopmplete = false;
    std::vector<MailInfoGroup> mailList;
    int currentMailCount = 0;
    int reciveMailCount = 0;
    bool isRecivePlayFabMail = false;
    bool isReciveKolbiMail = false;

    // The popup in the game's look, hidden, under `parent`, with its list and cell
    // templates; `mailButton` (optional) opens it and carries the new-mail dot.
    static UIMailBox* Build(Engine::World& world, Engine::GameObject* parent,
                            Engine::GameObject* mailButton = nullptr);

    void Initialize() override;
    using UIPopup::Show;
    void Show(bool bPlayAnim) override;
    void Hide(bool bAnimation) override;
    void GetPlayFabMailComplete(const std::optional<std::vector<MailInfoGroup>>& reciveMailList);
    void GetKolbiMailComplete(const std::optional<std::vector<MailInfoGroup>>& reciveMailList);
    void OnMailCheck();
    void SetActiveAlam(bool value);

private:
    void OnChangedMailCount() { --currentMailCount; }
    void GetPlayFabMailCountComplete(const std::optional<std::vector<MailInfoGroup>>& list);
    Engine::Routine WaitForMailRequest();
    std::optional<Engine::RoutineHandle> listRoutine_;
};
