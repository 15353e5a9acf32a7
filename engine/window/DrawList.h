#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class RuntimePictures;

// A piece of a text line in a style of its own.
struct TextSpan {
    std::string text;
    bool bold = false;
    bool italic = false;
    Color color;
};

// One thing to draw, in screen pixels with the origin at the bottom left (the
// engine's screen space). Polygons are convex; text is one line.
struct DrawItem {
    enum class Kind { Polygon, Polyline, Circle, Text, Sprite };
    Kind kind = Kind::Polygon;
    // What it shows: "sky", "ground", "water", "outOfBounds", "marker", "ball",
    // "trail", "golfer", "tee", "aim" in the scene; the object's name in the UI.
    std::string what;
    std::vector<Vector2> points;  // polygon, polyline, sprite outline
    std::vector<Color> colors;    // per point (polygon, polyline); empty: `color`
    std::vector<Vector2> uvs;     // sprite: picture coordinates per point, 0..1, v down
    Color color = Color::white();
    float width = 1;  // polyline, pixels
    Vector2 center;   // circle
    float radius = 0;
    std::string text;  // text: the line; sprite: the sprite name (may be empty)
    std::string fontPath;
    // text: the line in styled pieces (their texts make up `text`); empty: all
    // of `text` in the font's plain style and `color`.
    std::vector<TextSpan> spans;
    int fontSize = 0;  // pixels
    Vector2 position;  // text: the anchor on the line's top edge
    float align = 0;   // text: the anchor's place along the line, 0 left .. 1 right
    float depth = 0;   // scene items: distance in front of the camera
    int layer = -1;    // scene items: the physics layer of the source object
    // UI items inside a scrolled view: drawn only within this screen rectangle.
    bool clipped = false;
    Vector2 clipMin, clipMax;
};

// A frame as a list of items, drawn in order (painter's order: what is first
// is covered by what follows).
struct DrawList {
    int width = 0;
    int height = 0;
    Color clearColor = Color::black();
    std::vector<DrawItem> items;
    // Where sprites the atlas lacks may be found (the World's, during its frame).
    const RuntimePictures* pictures = nullptr;

    void Clear() { items.clear(); }
    // Items showing `what`, in drawing order (for tests and tools).
    std::vector<const DrawItem*> Find(std::string_view what) const {
        std::vector<const DrawItem*> out;
        for (const auto& i : items)
            if (i.what == what) out.push_back(&i);
        return out;
    }
};

}  // namespace Engine
