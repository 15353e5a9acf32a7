#pragma once
#include <vector>

#include "engine/scene/WorldSystem.h"

namespace Engine {

class World;

class Animation;
class Animator;

// Steps the World's enabled animators and animations after Update.
class AnimationSystem : public WorldSystem {
public:
    explicit AnimationSystem(World& world) : world_(world) {}
    static AnimationSystem& Of(World& world);
    int Order() const override { return -10; }  // before tweens, like the platform
    void Frame(float deltaTime) override;

    void Add(Animator* a);
    void Remove(Animator* a);
    void Add(Animation* a);
    void Remove(Animation* a);

private:
    World& world_;
    std::vector<Animator*> animators_;
    std::vector<Animation*> animations_;
};

}  // namespace Engine
