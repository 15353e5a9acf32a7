#include "game/core/DrawBallPath.h"

#include "engine/render/LineRenderer.h"

namespace Vantor {

void DrawBallPath::Start() {}
void DrawBallPath::Draw(const std::vector<bool>& isFieldInList, std::function<void()> onResult) {
    StartCoroutine(DrawRoutine(isFieldInList, std::move(onResult)));
}
void DrawBallPath::Reset() {
    pathList.clear();
}
Engine::Routine DrawBallPath::DrawRoutine(std::vector<bool>, std::function<void()> onResult) {
    if (onResult) onResult();
    co_return;
}

}  // namespace Vantor
