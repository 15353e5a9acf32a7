#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace Engine {
class Text;
}

namespace Vantor {

class CameraController;
class TutorialGolfer;
namespace UI {
class UIAvatar;
class UIBallList;
class UIController;
class UIPopup;
}  // namespace UI

// The script of the tutorial game on the course scene: the caddie's bubbles, the hint
// popup, the finger hints and the step machine. A touch on the touch area moves a bubble
// step on; the action steps let the player aim (swing the camera both ways), pull and
// release onto the field, and choose the special ball and drive it onto the field. The
// end sets the account's tutorial flag and goes back to the main scene. Outside a
// tutorial game it switches itself off.
class TutorialController : public Engine::Component {
public:
    enum class EStep { None = -1, Step1, Step2, Step3, Step4, Step5, Step6, Step7, Step8, Step9 };

    // How far the camera's orientation (its quaternion's y) must turn each way.
    static constexpr float SwingTurn = 0.06f;

    // The scene's parts.
    Engine::Ref<UI::UIAvatar> avatar;
    Engine::Ref<UI::UIPopup> messagePopup;
    Engine::Ref<UI::UIBallList> ballList;
    Engine::Ref<UI::UIController> controllerUI;
    Engine::Ref<CameraController> cameraCtrl;
    Engine::Ref<Engine::GameObject> touchRect;
    std::vector<Engine::Ref<Engine::GameObject>> listScriptes;
    Engine::Ref<Engine::Text> lastScriptText;
    Engine::Ref<Engine::GameObject> animSwipeFinger, swipeArrow;
    Engine::Ref<Engine::GameObject> animPullFinger, pullArrow;
    Engine::Ref<Engine::GameObject> animBallButtonFinger, ballListFX;
    Engine::Ref<Engine::GameObject> animBallItemFinger;
    Engine::Ref<Engine::GameObject> skipButtonObj;

    EStep currentStep = EStep::None;
    Engine::Ref<TutorialGolfer> golfer;
    bool isTouch = true;
    bool isUpdate = false;
    std::function<void()> onNextStep;
    // The default ball and the special ball to choose.
    std::vector<std::string> listItemId = {"Ball-T1-0001000", "Ball-T3-0020004"};
    bool isRightComplete = false, isLeftComplete = false;
    bool isHideAvatar = false;
    bool isFailedFieldIn = false;

    void Start() override;
    void Update() override;

    // From the tutorial mode: the look before the game, then the first step.
    void Init();
    void OnStartUp();
    // A touch on the touch area.
    void OnTouch();
    // Asks whether to leave the tutorial; leaving counts as finishing it.
    void ReturnToMainScenePopup();
    void SetActiveUpdate(bool value) { isUpdate = value; }
    void SetFailed(bool value) { isFailedFieldIn = value; }
    void OnTutorialComplete(const std::string& error, const std::vector<std::string>& resultList);
    // The end: the flag set, the way back to the main scene.
    void SetTutorialReward();

    // From the mode's turn end: the step after a field-in shot of step 4 or 6.
    void OnStep5();
    void OnStep7();

    // The bubble of a step index.
    void ShowAvatarAndPopup(int index);
    void ShowScriptPopup(int index);
    void HideScriptPopup(int index);
    void HideAvatar();

    bool IsHintShown() const;
    std::string HintText() const;
    static bool IsShown(const Engine::Ref<Engine::GameObject>& object);

private:
    void OnStep1();
    void OnStep2();
    void OnAimPhase();
    void OnStep3();
    void OnStep4();
    void OnStep6();
    void UpdateStep2();
    void OnUpdateStep4();
    void OnUpdateStep6();
    // The hint popup with a popup text: replaced when it shows, else shown.
    void ShowHint(const char* key);
    void HideHint();
    void SetPulling(bool value);
    void SetControl(bool value);
    static void SetShown(const Engine::Ref<Engine::GameObject>& object, bool value);
    Engine::Routine WaitForEnableTouch();
    Engine::Routine WaitForShowStep3();
    bool ended = false;
};

}  // namespace Vantor
