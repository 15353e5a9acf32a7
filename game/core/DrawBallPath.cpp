/*
 * Replays recorded ball paths as lines that grow point by point. Start gathers the line renderers
 * of the direct children, Draw runs a coroutine through the paths one after another, and Reset
 * empties lines and paths. Path, flag and line belong together by index, so their orders must
 * agree.
 */
#include "game/core/DrawBallPath.h"

#include "engine/render/LineRenderer.h"

namespace Vantor {

void DrawBallPath::Start() {
    // A list already filled is kept, so the children are not added to it again.
    if (!lineRenderList.empty()) return;
    for (int i = 0; i < transform().childCount(); ++i) {
        if (auto* line = transform().GetChild(i)->gameObject().GetComponent<Engine::LineRenderer>())
            lineRenderList.emplace_back(line);
    }
}

void DrawBallPath::Draw(const std::vector<bool>& isFieldInList, std::function<void()> onResult) {
    StartCoroutine(DrawRoutine(isFieldInList, std::move(onResult)));
}

void DrawBallPath::Reset() {
    for (auto& line : lineRenderList) {
        if (!line) continue;
        line->SetPositionCount(0);
        line->gameObject().SetActive(false);
    }
    pathList.clear();
}

// Arguments come by value and the paths are copied, because the coroutine lives on after Draw
// returns and Reset may clear pathList between two points.
Engine::Routine DrawBallPath::DrawRoutine(std::vector<bool> isFieldInList,
                                          std::function<void()> onResult) {
    // Paths beyond the scene's lines are not drawn.
    const std::vector<Path> paths = pathList;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].empty() || i >= isFieldInList.size()) continue;
        if (i >= lineRenderList.size() || !lineRenderList[i]) continue;
        Engine::LineRenderer* line = lineRenderList[i].Get();
        line->gameObject().SetActive(true);
        const Engine::Color color =
            isFieldInList[i] ? Engine::Color::green() : Engine::Color::red();
        line->startColor = color;
        line->endColor = color;
        line->SetPositionCount(0);
        for (const Engine::Vector3& p : paths[i]) {
            // Fetched again for each point, as the line may have been destroyed during the wait;
            // the replay then goes on with the next path.
            line = lineRenderList[i].Get();
            if (!line) break;
            line->SetPositionCount(line->positionCount() + 1);
            line->SetPosition(line->positionCount() - 1, p);
            co_await Engine::WaitForSeconds{drawInterval};
        }
    }
    co_await Engine::WaitForSeconds{1.f};
    if (onResult) onResult();
}

}  // namespace Vantor
