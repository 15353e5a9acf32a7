#pragma once

namespace Engine {
class World;
}

namespace Vantor {

// The first scene ("Intro"): the company logo on the sky while the language is
// picked and the main scene loads behind it.
class IntroScene {
public:
    static constexpr const char* Name = "Intro";
    static void Register(Engine::World& world);
    static void Build(Engine::World& world);
};

}  // namespace Vantor
