#include "app/golf/GolfSceneStyle.h"

#include "game/core/FieldDefine.h"

Engine::SceneStyle GolfSceneStyle::Make() {
    using Engine::Color;
    Engine::SceneStyle s;
    // The course is drawn in 3D (GolfLook gives it meshes, the aim arrow
    // too); the flat style below stays for the marker numbers.
    s.solids = false;
    s.skyTop = Color{0.310f, 0.639f, 0.910f};
    s.skyHorizon = Color{0.749f, 0.890f, 0.980f};
    s.farGround = Color{0.243f, 0.560f, 0.227f};
    s.markerHeight = 1.6f;
    s.markerTextHeight = 1.4f;
    s.markerColor = Color{0.118f, 0.165f, 0.220f};
    s.layerColors = {
        {FieldDefine::FAIRWAY, Color{0.36f, 0.72f, 0.3f}},
        {FieldDefine::FAIRWAY2, Color{0.42f, 0.78f, 0.34f}},
        {FieldDefine::ROUGH, Color{0.2f, 0.5f, 0.2f}},
        {FieldDefine::GRASS, Color{0.3f, 0.62f, 0.26f}},
        {FieldDefine::LEAF, Color{0.16f, 0.38f, 0.16f}},
        {FieldDefine::BUNKER, Color{0.9f, 0.83f, 0.6f}},
        {FieldDefine::ROAD, Color{0.62f, 0.56f, 0.46f}},
        {FieldDefine::ASPHALT, Color{0.3f, 0.3f, 0.33f}},
        {FieldDefine::ROCK, Color{0.5f, 0.47f, 0.44f}},
        {FieldDefine::WATER, Color{0.16f, 0.45f, 0.8f}},
    };
    s.layerNames = {{FieldDefine::WATER, "water"}};
    s.outlineTags = {{"OBArea", Color{0.95f, 0.95f, 0.95f}}};
    s.outlineWhat = "outOfBounds";
    s.markerGroupTag = "FieldGuide";
    s.markerWhat = "marker";
    s.figures = {
        // The golfer stands left of the ball, facing it.
        {"Respawn",
         "golfer",
         Engine::SceneStyle::FigureKind::Person,
         Color{0.85f, 0.2f, 0.2f},
         {-0.9f, 0, -0.2f},
         1.9f},
        {"GolfTeePosition",
         "tee",
         Engine::SceneStyle::FigureKind::Peg,
         Color{0.95f, 0.6f, 0.15f},
         {},
         0.2f},
    };
    return s;
}
