/*
 * Builds the object trees of the two popups in code: a root canvas, a dimming layer, a panel with
 * its text, a row of buttons, and the popup component on the root. The object names are a contract
 * with KezPopup, which finds widgets by paths such as "Panel/Buttons/BtnYes", so renaming or
 * moving a child breaks that lookup. The two builders differ only in names, buttons and popup
 * component.
 */
#include "game/kez/KezPopupLayout.h"

#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kez/NotiPopup.h"
#include "game/kez/TwoButtonPopup.h"

namespace Kez {

namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

// Uses the RectTransform without a null check, so g must already have one, as objects from
// CreateUiObject are expected to.
RectTransform* Place(GameObject* g, Vector2 size, Vector2 position) {
    auto* rt = g->GetComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

GameObject* MakeRoot(Engine::World& world, const char* name) {
    GameObject* root = Engine::CreateUiObject(world, name);
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = KezPopupLayout::SortingOrder;
    root->AddComponent<Engine::CanvasScaler>();
    root->AddComponent<Engine::GraphicRaycaster>();

    // Created before the panel, so it comes first among the root's children.
    GameObject* dim = Engine::CreateUiObject(world, "Dim", root);
    auto* dimRect = dim->GetComponent<RectTransform>();
    // Anchors in opposite corners with a zero size delta stretch the layer over its whole parent,
    // whatever the screen size.
    dimRect->SetAnchors({0, 0}, {1, 1});
    dimRect->SetSizeDelta({0, 0});
    dim->AddComponent<Engine::Image>()->color = {0, 0, 0, 0.6f};
    return root;
}

// The panel with its text and an empty button row; returns the row.
GameObject* MakePanel(Engine::World& world, GameObject* root) {
    GameObject* panel = Engine::CreateUiObject(world, "Panel", root);
    Place(panel, {900, 720}, {0, 0});
    panel->AddComponent<Engine::Image>()->sprite = "popup_panel";

    GameObject* contents = Engine::CreateUiObject(world, "ContentsText", panel);
    // Measured from the panel's centre, the text spans -160 to 320 in height and the button row
    // below spans -330 to -190. That leaves 30 units between them, inside the panel's -360 to 360.
    Place(contents, {820, 480}, {0, 80});
    auto* text = contents->AddComponent<Engine::Text>();
    text->fontSize = 44;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->color = {0.1f, 0.1f, 0.1f, 1};
    text->raycastTarget = false;

    GameObject* buttons = Engine::CreateUiObject(world, "Buttons", panel);
    Place(buttons, {820, 140}, {0, -260});
    return buttons;
}

void MakeButton(Engine::World& world, GameObject* row, const char* name, const char* label,
                float x) {
    GameObject* button = Engine::CreateUiObject(world, name, row);
    Place(button, {380, 130}, {x, 0});
    button->AddComponent<Engine::Image>()->sprite = "popup_button";
    button->AddComponent<Engine::Button>();

    GameObject* caption = Engine::CreateUiObject(world, "Text", button);
    auto* rt = caption->GetComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    auto* text = caption->AddComponent<Engine::Text>();
    text->text = label;
    text->fontSize = 48;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->color = Engine::Color::white();
    // The caption covers the whole button, so it is kept out of raycasts to leave the clicks to
    // the button.
    text->raycastTarget = false;
}

}  // namespace

GameObject* KezPopupLayout::BuildNotiPopup(Engine::World& world) {
    GameObject* root = MakeRoot(world, "NotiPopup");
    GameObject* row = MakePanel(world, root);
    MakeButton(world, row, "BtnYes", "확인", 0);
    // Added last, when the children it looks up by path already exist.
    root->AddComponent<NotiPopup>();
    return root;
}

GameObject* KezPopupLayout::BuildTwoButtonPopup(Engine::World& world) {
    GameObject* root = MakeRoot(world, "TwoButtonPopup");
    GameObject* row = MakePanel(world, root);
    // At 380 wide, the buttons span -400 to -20 and 20 to 400: a gap of 40 between them and 10
    // spare at each end of the 820-wide row. A wider button needs new x values.
    MakeButton(world, row, "BtnNo", "아니오", -210);
    MakeButton(world, row, "BtnYes", "예", 210);
    root->AddComponent<TwoButtonPopup>();
    return root;
}

}  // namespace Kez
