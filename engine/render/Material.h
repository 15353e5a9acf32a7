#pragma once
#include <map>
#include <string>

#include "engine/core/Math.h"

namespace Engine {

// A named surface look with float and colour properties ("_Rotation",
// "_Color"). Data only: the window reads what it draws with.
class Material {
public:
    // Procedural surface detail in the object's own (scaled) space: bands
    // `patternScale` units long along its local z alternating with
    // `secondColor`, a grain of `patternScale` cells, or waves moving with time.
    // `textureOffset` slides the pattern along the object's x and z, in cells.
    enum class Pattern { None, Stripes, Grain, Waves };

    explicit Material(std::string name = {}) : name(std::move(name)) {}

    std::string name;
    Color color = Color::white();
    Color secondColor = Color::white();
    Pattern pattern = Pattern::None;
    float patternScale = 1.f;
    Vector2 textureOffset;
    bool unlit = false;       // no sun, no shadow (markers, glows)
    bool transparent = false;  // blended after the opaque scene, no depth writes

    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    float GetFloat(const std::string& property) const {
        auto it = floats_.find(property);
        return it == floats_.end() ? 0.f : it->second;
    }
    bool HasProperty(const std::string& property) const { return floats_.count(property) > 0; }

private:
    std::map<std::string, float> floats_;
};

}  // namespace Engine
