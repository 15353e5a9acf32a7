#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/ui/Tween.h"

namespace Engine {

class CanvasGroup;
class Component;
class GameObject;
class Graphic;
class Image;
class RectTransform;
class Transform;

// Tweens of UI elements and transforms. A Transform's tweens belong to its game
// object: Kill(gameObject) ends them.
namespace Tweens {

Tween AnchorPosX(RectTransform& rt, float to, float duration);
Tween AnchorPosY(RectTransform& rt, float to, float duration);
Tween AnchorPos(RectTransform& rt, Vector2 to, float duration);
// World-space position.
Tween MoveX(Transform& t, float to, float duration);
Tween Move(Transform& t, Vector3 to, float duration);
// Local scale.
Tween Scale(Transform& t, Vector3 to, float duration);
Tween Scale(Transform& t, float to, float duration);
// Swings the scale out by `punch` and back, `vibrato` swings per second (at
// least one out and one back), each swing back `elasticity` (0..1) as far as
// the one out, shrinking to nothing; ends exactly on the start scale.
Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                 float elasticity = 1);
Tween Color(Graphic& g, Engine::Color to, float duration);
Tween Fade(Graphic& g, float alpha, float duration);
Tween Fade(CanvasGroup& group, float alpha, float duration);
Tween FillAmount(Image& image, float to, float duration);
// Any float, owned by `owner` (the tween ends with it).
Tween Float(Component& owner, float from, float to, float duration,
            std::function<void(float)> setter);

// Kill the tweens of an object's transform, or those of one component.
int Kill(GameObject& target, bool complete = false);
int Kill(Component& target, bool complete = false);

}  // namespace Tweens
}  // namespace Engine
