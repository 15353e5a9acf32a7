/*
 * Builds the effects of a course scene in three forms: word banners on a canvas of their own, a
 * glow inside the swing screen and a ring mesh in the world. Each object gets an EffectBase with
 * the id it is shown by and its duration. The effect manager is created last and returned, and is
 * not handed the effects here, so an effect added to this code needs its EffectBase to be found.
 */
#include "game/scenes/CourseEffects.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EffectBase.h"
#include "game/core/EffectManager.h"
#include "game/core/UIController.h"
#include "game/scenes/SceneWidgets.h"

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;

namespace Vantor {

namespace {

constexpr float kBannerSeconds = 1.5f;
// Between the boards at the top and the golfer, clear of the turn's caption.
constexpr float kBannerY = 420;
// Measured up from the middle of the canvas like kBannerY, and 140 units higher than the other
// banners.
constexpr float kPerfectY = 560;

const Color kConfirm{0.176f, 0.722f, 0.298f, 1};  // #2DB84C
const Color kRough{0.243f, 0.608f, 0.227f, 1};    // #3E9B3A
const Color kSand{0.91f, 0.824f, 0.604f, 1};      // #E8D29A
const Color kWater{0.184f, 0.561f, 0.847f, 1};    // #2F8FD8
const Color kOut{0.784f, 0.784f, 0.784f, 1};      // #C8C8C8
const Color kDanger{0.898f, 0.282f, 0.302f, 1};   // #E5484D
const Color kCoins{1, 0.788f, 0.2f, 1};           // #FFC933
const Color kInk{0.118f, 0.165f, 0.22f, 1};       // #1E2A38

// Makes any object an effect, whether it is a canvas panel or a mesh in the world.
EffectBase* Effect(GameObject* g, const char* id, float seconds) {
    auto* e = g->AddComponent<EffectBase>();
    e->id = id;
    e->Duration = seconds;
    return e;
}

// A word on a coloured pill across the middle of the screen.
void Banner(Engine::World& w, GameObject* canvas, const char* id, const char* word, Color fill,
            Color ink, float y = kBannerY, int size = 72) {
    // The object is named after the id, so "rough" becomes "roughEffect". The pill grows with the
    // font size: 72 gives 504 by 136.8 units, and the 88 of "perfect" gives 616 by 167.2.
    Engine::Image* pill = SceneWidgets::Panel(w, canvas, std::string(id) + "Effect", "btn_primary", fill);
    SceneWidgets::Place(&pill->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y},
                        {static_cast<float>(size) * 7, static_cast<float>(size) * 1.9f});
    Engine::Text* text = SceneWidgets::Label(w, &pill->gameObject(), "Text", word, size);
    text->color = ink;
    text->fontStyle = Engine::Text::FontStyle::Bold;
    Effect(&pill->gameObject(), id, kBannerSeconds);
}

}  // namespace

EffectManager* CourseEffects::Build(Engine::World& w, UI::UIController* swing) {
    // Order 3 puts the banners over the swing screen's canvas (1) and the ball list's (2).
    GameObject* canvas = SceneWidgets::Canvas(w, "EffectCanvas", 3);
    struct Surface {
        const char* id;
        const char* word;
        Color fill, ink;
    };
    // The ids are the keys the effects are shown by, so they must match the callers' spelling. The
    // light sand and grey fills take dark ink and the stronger colours take white, to keep the
    // word readable.
    const Surface surfaces[] = {
        {"fairway", "FAIRWAY", kConfirm, Color::white()}, {"rough", "ROUGH", kRough, Color::white()},
        {"bunker", "BUNKER", kSand, kInk},                {"hazard", "HAZARD", kWater, Color::white()},
        {"road", "ROAD", kOut, kInk},                     {"rock", "ROCK", kOut, kInk},
        {"ob", "OB", kDanger, Color::white()},
    };
    for (const Surface& s : surfaces) Banner(w, canvas, s.id, s.word, s.fill, s.ink);
    Banner(w, canvas, "perfect", "PERFECT!", kCoins, kInk, kPerfectY, 88);
    Banner(w, canvas, "success", "SUCCESS!", kConfirm, Color::white());
    Banner(w, canvas, "fail", "FAIL", kDanger, Color::white());

    // A glow on the centre circle of the swing screen, which places it there.
    if (swing) {
        // The glow is a child of the swing screen, so it goes wherever that screen goes. A scene
        // built without the screen has no "center" effect.
        Engine::Image* glow =
            SceneWidgets::Panel(w, &swing->gameObject(), "CenterEffect", "img_ring", kCoins);
        SceneWidgets::Place(&glow->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 300});
        Effect(&glow->gameObject(), "center", 0.5f);
    }

    // A splash ring on the water where the ball went in; the ball places it.
    GameObject* splash = w.CreateGameObject("WaterEffect");
    Engine::Material m("splash");
    // The alpha of 0.8 needs the transparent flag to show, and unlit keeps the ring white whatever
    // the scene's light.
    m.color = {1, 1, 1, 0.8f};
    m.unlit = true;
    m.transparent = true;
    auto* ring = splash->AddComponent<Engine::MeshRenderer>();
    ring->mesh = Engine::Mesh::Share(Engine::Mesh::Ring(0.8f, 1.6f, 32));
    ring->material = m;
    ring->castShadows = false;
    Effect(splash, "water", 1.f);

    return w.CreateGameObject("EffectManager")->AddComponent<EffectManager>();
}

}  // namespace Vantor
