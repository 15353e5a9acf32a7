#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

// A polyline in world space with a colour and width from start to end. Data
// only: the renderer of the window draws it while the component is enabled.
class LineRenderer : public Cloneable<LineRenderer> {
public:
    Color startColor = Color::white();
    Color endColor = Color::white();
    float startWidth = 1.f;
    float endWidth = 1.f;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Growing keeps the existing points and repeats the origin for new ones.
    void SetPositionCount(int count) { positions_.resize(count < 0 ? 0 : count); }
    void SetPosition(int index, Vector3 p) {
        if (index >= 0 && index < positionCount()) positions_[index] = p;
    }
    Vector3 GetPosition(int index) const {
        return index >= 0 && index < positionCount() ? positions_[index] : Vector3{};
    }
    const std::vector<Vector3>& positions() const { return positions_; }

private:
    std::vector<Vector3> positions_;
};

}  // namespace Engine
