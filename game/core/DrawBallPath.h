#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class LineRenderer;
}

namespace Vantor {

// The replay of the local player's recorded flights as coloured lines at the
// end of a game: green for a field-in shot, red otherwise.
class DrawBallPath : public Engine::Cloneable<DrawBallPath> {
public:
    using Path = std::vector<Engine::Vector3>;

    // One line per shot of a game; collected from the children at start
    // when the scene sets none.
    std::vector<Engine::Ref<Engine::LineRenderer>> lineRenderList;
    float drawInterval = 0.03f;

    void Start() override;
    void SavePathInfo(const Path& newPathList) { pathList.push_back(newPathList); }
    // Draws each recorded path that has a flag, point by point, then waits a
    // second and calls `onResult`.
    void Draw(const std::vector<bool>& isFieldInList, std::function<void()> onResult);
    // Hides every line and forgets all paths.
    void Reset();
    const std::vector<Path>& PathList() const { return pathList; }

private:
    Engine::Routine DrawRoutine(std::vector<bool> isFieldInList, std::function<void()> onResult);
    std::vector<Path> pathList;
};

}  // namespace Vantor
