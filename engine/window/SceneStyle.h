#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

// How the scene looks without models: colours by physics layer and the simple
// figures drawn for tagged objects. The game fills one in; the engine knows no
// surfaces of its own.
struct SceneStyle {
    enum class FigureKind {
        Person,  // a standing figure of `size` height beside the object
        Peg,     // a short post of `size` height with a knob
        Aim,     // an arrow of `size` length on the ground along the view
    };
    struct Figure {
        std::string tag;
        std::string what = "figure";  // what its items say
        FigureKind kind = FigureKind::Peg;
        Color color = Color::white();
        Vector3 offset;  // in the object's space
        float size = 1;
    };

    // Flat shapes for boxes, spheres, lines, figures and the sky; off when the
    // game gives its objects meshes: then the scene is drawn in 3D and only
    // marker numbers and the aim arrow come from here.
    bool solids = true;
    // The 3D scene's light (the sun's direction is the World's render
    // setting): the sun's colour, the light of the sky, fog from `fogStart` to
    // `fogEnd` towards the horizon colour, and how far from the camera objects
    // cast shadows.
    Color sunColor{0.62f, 0.6f, 0.56f, 1};
    Color ambient{0.5f, 0.53f, 0.58f, 1};
    float fogStart = 120;
    float fogEnd = 900;
    float shadowDistance = 40;

    Color skyTop{0.38f, 0.62f, 0.92f, 1};
    Color skyHorizon{0.78f, 0.88f, 0.98f, 1};
    // The ground beyond every piece, below the horizon.
    Color farGround{0.22f, 0.42f, 0.2f, 1};
    // Solid boxes by layer; a layer without a colour uses `defaultSolid`.
    // A trigger box is drawn only when its layer has a colour (water).
    std::map<int, Color> layerColors;
    Color defaultSolid{0.55f, 0.55f, 0.55f, 1};
    std::map<int, std::string> layerNames;  // what their items say; "ground" when absent
    // Trigger boxes with these tags are drawn as their outline on the ground.
    std::map<std::string, Color> outlineTags;
    std::string outlineWhat = "outline";  // what their items say
    float outlineWidth = 0.4f;  // world units
    // Children of objects with this tag that are named by a number are
    // markers: a post with their number.
    std::string markerGroupTag;
    std::string markerWhat = "sign";  // what their items say
    Color markerColor = Color::white();
    float markerHeight = 3;       // world units
    float markerTextHeight = 3;   // world units
    float minMarkerText = 11;     // pixels: smaller numbers are left out
    float maxMarkerText = 0.04f;  // of the screen height
    // Spheres (the ball) and their shadows.
    Color sphereColor = Color::white();
    float minSphereRadius = 3;  // pixels, so a far ball stays visible
    Color shadowColor{0, 0, 0, 0.35f};
    float groundHeight = 0;
    float minLineWidth = 2;  // pixels
    std::vector<Figure> figures;
    // The font of marker numbers and sprite names.
    std::string fontPath;
};

}  // namespace Engine
