#include "game/core/BalloonControl.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "game/core/BalloonPath.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"
#include "game/core/GolfBall.h"
#include "game/core/MatchConnection.h"
#include "game/core/SoundManager.h"

namespace Vantor {

void BalloonControl::Setup(std::function<void()> onAction) {
    onDetected.Add(std::move(onAction));
}

BalloonPath* BalloonControl::CurrentPath() const {
    if (pathIndex < 0 || pathIndex >= static_cast<int>(pathList.size())) return nullptr;
    return pathList[pathIndex].Get();
}

void BalloonControl::Start() {
    // Only on the course of its map; a device without a game has no course.
    const std::string& map = MatchConnection::Of(world()).MatchMapName();
    if (map.empty() || map != MapName) {
        gameObject().SetActive(false);
        return;
    }
    camCtrl = world().FindObjectOfType<CameraController>();
    OnUpdatePath();
}

void BalloonControl::OnUpdatePath() {
    if (confettiEffect) confettiEffect->SetActive(false);
    if (prevPathIndex.size() >= pathList.size()) prevPathIndex.clear();
    isDetectedBall = false;
    if (pathList.empty()) {
        world().log.Warning("[BalloonControl] no path to fly");
        return;
    }
    Engine::Random& random = world().random;
    do {
        pathIndex = random.Range(0, static_cast<int>(pathList.size()));
    } while (std::find(prevPathIndex.begin(), prevPathIndex.end(), pathIndex) !=
             prevPathIndex.end());
    prevPathIndex.push_back(pathIndex);
    BalloonPath* path = CurrentPath();
    moveDir = path ? path->moveDirection : 1;
    progress = random.Range(0.f, 1.f);
}

void BalloonControl::Update() {
    BalloonPath* path = CurrentPath();
    if (!path) return;
    if (duration > 0) {
        progress += speed * Engine::Time::deltaTime() * static_cast<float>(moveDir) / duration;
        if (moveDir < 0 && progress < 0)
            progress += 1;
        else if (moveDir > 0 && progress > 1)
            progress -= 1;
    }
    // A world point set as the local position: the balloon sits at the top of
    // the scene (or under a parent at the origin).
    transform().SetLocalPosition(path->GetPoint(progress));

    GameManager* gm = GameManager::Instance();
    if (isPlaySound || !gm || gm->GameState() != EGameState::Shooting) return;
    GolfBall* ball = gm->CurrentBall();
    if (!ball) return;
    // Beyond the balloon down the course: the path's frame runs as the course
    // does (plain world z on a course along +z).
    const Engine::Transform& frame = path->transform();
    if (frame.InverseTransformPoint(transform().position()).z <
        frame.InverseTransformPoint(ball->transform().position()).z) {
        isPlaySound = true;
        SoundManager::Instance()->PlaySound("OBCrowd");
    }
}

void BalloonControl::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Ball")) return;
    isDetectedBall = true;
    isPlaySound = true;
    SoundManager::Instance()->PlaySound(
        std::vector<std::string>{"PerfectScream", "ShotoutSuccess"});
    if (confettiEffect) {
        confettiEffect->transform().SetPosition(transform().position() + Engine::Vector3(0, 10, 0));
        confettiEffect->SetActive(true);
    }
    onDetected.Invoke();
    gameObject().SetActive(false);
}

}  // namespace Vantor
