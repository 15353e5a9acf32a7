/*
 * Runs the river's raft lanes from pools of inactive copies that Start creates. A raft's active
 * flag tells whether it is on the water, and prevRaftIndex names the raft that new ones must keep
 * clear of. Start also begins a routine that scatters rafts between the finish points, while
 * Update times launches, redraws speeds and moves the active rafts. Scattering and launching share
 * the same pools and prevRaftIndex, and both can be under way at once.
 */
#include "game/core/RaftManager.h"

#include <cmath>

#include "engine/scene/World.h"
#include "game/core/FMath.h"
#include "game/core/Raft.h"

namespace Vantor {

namespace {

constexpr float kStepWait = 0.05f;

bool Floating(const Raft* r) {
    return r && r->gameObject().activeSelf();
}

float X(const Engine::GameObject* g) {
    return g ? g->transform().position().x : 0.f;
}

void SetX(Raft& r, float x) {
    Engine::Transform& t = r.transform();
    Engine::Vector3 p = t.position();
    p.x = x;
    t.SetPosition(p);
}

}  // namespace

// Null for -1 and also for index 0 of an empty pool, which occurs because Start sets 0 before the
// pool is filled. Callers pair this with Floating, which accepts null.
Raft* RaftManager::SpawnInfo::PrevRaft() const {
    if (prevRaftIndex < 0 || prevRaftIndex >= static_cast<int>(floatingRaftList.size()))
        return nullptr;
    return floatingRaftList[prevRaftIndex].Get();
}

// The copied lists would otherwise refer to the original's rafts, and this manager would move them
// too. Start fills both lists again.
void RaftManager::FinishClone(const RaftManager&) {
    for (SpawnInfo& info : spawnInfoList) {
        info.floatingRaftList.clear();
        info.raftSpawnProbabilites.clear();
        info.prevRaftIndex = -1;
    }
}

int RaftManager::GetRandomIndex(const std::vector<float>& values) {
    return FMath::GetRandomIndex(values);
}

void RaftManager::Start() {
    for (SpawnInfo& info : spawnInfoList) {
        info.raftSpawnProbabilites.clear();
        for (const RaftObjectInfo& r : info.raftInfoList)
            info.raftSpawnProbabilites.push_back(r.spawnProbability);
        // Must not stay at -1, because IsBack then returns false at once and the scatter could
        // never record a last raft.
        info.prevRaftIndex = 0;
    }
    CreateRaftObject();
    StartCoroutine(DoScatterOverWater());
}

// Gives each lane up to spawnRaftNum rafts of its own. The picked index is valid for raftInfoList
// because Start built the weights in the same order. An empty template reference uses up its turn,
// so that lane's pool ends up smaller.
void RaftManager::CreateRaftObject() {
    Engine::World& w = world();
    for (SpawnInfo& info : spawnInfoList) {
        for (int n = 0; n < spawnRaftNum; ++n) {
            int pick = GetRandomIndex(info.raftSpawnProbabilites);
            if (pick < 0) break;  // a lane without templates stays empty
            Raft* templ = info.raftInfoList[pick].raftObject.Get();
            if (!templ) continue;
            Engine::InstantiateOptions options;
            options.parent = &gameObject();
            options.active = false;
            Engine::GameObject* copy = w.Instantiate(templ->gameObject(), options);
            info.floatingRaftList.emplace_back(copy->GetComponent<Raft>());
        }
    }
}

// Tells whether the raft at index lies further back against the drift than the recorded one. With
// direction +1 and the recorded raft at x 12, a raft at 5 is behind and one at 15 is not. The
// index must lie within the pool, as it is not checked here.
bool RaftManager::IsBack(const SpawnInfo& info, int index) const {
    if (info.prevRaftIndex < 0) return false;
    Raft* prev = info.PrevRaft();
    Raft* raft = info.floatingRaftList[index].Get();
    if (!raft) return false;
    // A last raft that is not on the water keeps no place: any floating one is behind it.
    if (!Floating(prev)) return true;
    float x = raft->transform().position().x, prevX = prev->transform().position().x;
    if (info.movementDirection > 0) return x < prevX;
    if (info.movementDirection < 0) return x > prevX;
    return false;
}

// Here spawnRaftNum is the total over all lanes, whereas each pool may hold that many. Each pass
// picks a random lane and places at most one raft in it, then waits a step.
Engine::Routine RaftManager::DoScatterOverWater() {
    Engine::Random& random = world().random;
    int placed = 0;
    while (placed < spawnRaftNum) {
        bool anyPool = false;
        for (const SpawnInfo& info : spawnInfoList) anyPool |= !info.floatingRaftList.empty();
        if (!anyPool) co_return;

        size_t lane = static_cast<size_t>(random.Range(0, static_cast<int>(spawnInfoList.size())));
        SpawnInfo& info = spawnInfoList[lane];
        Engine::Vector3 spawn =
            info.spawnPoint ? info.spawnPoint->transform().position() : Engine::Vector3::zero();
        for (size_t i = 0; i < info.floatingRaftList.size(); ++i) {
            Raft* raft = info.floatingRaftList[i].Get();
            if (!raft || raft->gameObject().activeSelf()) continue;
            float x = random.Range(X(leftFinishPoint.Get()), X(rightFinishPoint.Get()));
            raft->transform().SetPosition({x, spawn.y, spawn.z});
            // Activated before the test because the collider's box is zero while the raft is off
            // the water. If it overlaps, it is switched off and the next free raft tries a new x.
            raft->gameObject().SetActive(true);
            if (!raft->IsOverlap()) {
                if (IsBack(info, static_cast<int>(i))) info.prevRaftIndex = static_cast<int>(i);
                ++placed;
                break;
            }
            raft->gameObject().SetActive(false);
        }
        co_await Engine::WaitForSeconds{kStepWait};
    }
}

bool RaftManager::ShouldLaunch(const SpawnInfo& info) const {
    Raft* prev = info.PrevRaft();
    // Nothing of this lane on the water: no gap to keep.
    if (!Floating(prev)) return true;
    // With direction +1, the spawn point at -20 and minDistanceInterval 5, a last raft at -12
    // gives d = 8 and allows a launch; at -15, d is 5 and the lane must wait.
    float spawnX = X(info.spawnPoint.Get());
    float d = prev->transform().position().x - spawnX;
    if (info.movementDirection > 0) return d > static_cast<float>(info.minDistanceInterval);
    if (info.movementDirection < 0) return d < static_cast<float>(info.minDistanceInterval);
    return false;
}

// Only a raft still on the water and not the one being launched can be in the
// way; the wider of the two decides, so rafts of different sizes never overlap.
bool RaftManager::InTheWay(const SpawnInfo& info, const Raft& raft, float width, float x) const {
    Raft* prev = info.PrevRaft();
    if (!Floating(prev) || prev == &raft) return false;
    // For a new raft 6 wide and a last raft 4 wide, centres 5 apart count as blocked by the first
    // test, though the second alone would let them pass.
    return std::fabs(prev->transform().position().x - x) < width || prev->IsOverlap(x);
}

// Tries the lane's free rafts in pool order until one fits or the pool runs out. prevRaftIndex
// changes only on success, so a withdrawn raft never becomes the one others keep clear of.
Engine::Routine RaftManager::OnFloatingInWater(size_t lane) {
    for (size_t i = 0; lane < spawnInfoList.size(); ++i) {
        SpawnInfo& info = spawnInfoList[lane];
        if (i >= info.floatingRaftList.size()) co_return;
        Raft* raft = info.floatingRaftList[i].Get();
        if (!raft || raft->gameObject().activeSelf()) continue;
        Engine::Ref<Raft> ref(raft);
        Engine::Vector3 spawn =
            info.spawnPoint ? info.spawnPoint->transform().position() : Engine::Vector3::zero();
        raft->transform().SetPosition(spawn);
        raft->gameObject().SetActive(true);
        const float width = raft->ColliderSize().x;  // known once it is on the water
        if (InTheWay(info, *raft, width, spawn.x)) {
            // It would be set back behind the spawn point after the wait all the
            // same; withdrawn at once, so it never shows across the last raft.
            raft->gameObject().SetActive(false);
            co_await Engine::WaitForSeconds{kStepWait};
            continue;
        }
        co_await Engine::WaitForSeconds{kStepWait};
        // The raft may have been destroyed and the lane list changed during the wait, so both are
        // checked and the lane is fetched afresh.
        if (!ref || lane >= spawnInfoList.size()) co_return;
        SpawnInfo& now = spawnInfoList[lane];
        raft = ref.Get();
        float x = raft->transform().position().x;
        if (!InTheWay(now, *raft, width, x)) {
            now.prevRaftIndex = static_cast<int>(i);
            co_return;
        }
        // Another raft came in front of it during the wait.
        Raft* prev = now.PrevRaft();
        float dir = now.movementDirection;
        int gap = world().random.Range(now.minDistanceInterval, now.maxDistanceInterval);
        // prev is not null here, since InTheWay returned true. With direction +1, x 0.5, a last
        // raft 4 wide and a gap of 3, x becomes 0.5 - (2 + 3) = -4.5; with the spawn point at 0
        // that is behind it, so the raft is withdrawn.
        x -= dir * (prev->ColliderSize().x * 0.5f + static_cast<float>(gap));
        SetX(*raft, x);
        bool behind = (dir > 0 && x < spawn.x) || (dir < 0 && x > spawn.x);
        if (!behind && !InTheWay(now, *raft, width, x)) {
            now.prevRaftIndex = static_cast<int>(i);
            co_return;
        }
        raft->gameObject().SetActive(false);
    }
}

// Switching a raft off past the finish point is what returns it to the pool. prevRaftIndex may
// still name it, which is why its users check Floating first.
void RaftManager::MoveRafts(SpawnInfo& info) {
    const float step = info.speed * info.movementDirection * Engine::Time::deltaTime();
    const float right = X(rightFinishPoint.Get()), left = X(leftFinishPoint.Get());
    for (const Engine::Ref<Raft>& ref : info.floatingRaftList) {
        Raft* raft = ref.Get();
        if (!Floating(raft)) continue;
        float x = raft->transform().position().x + step;
        SetX(*raft, x);
        if ((info.movementDirection > 0 && x > right) || (info.movementDirection < 0 && x < left))
            raft->gameObject().SetActive(false);
    }
}

void RaftManager::Update() {
    Engine::Random& random = world().random;
    const float dt = Engine::Time::deltaTime();
    for (size_t lane = 0; lane < spawnInfoList.size(); ++lane) {
        SpawnInfo& info = spawnInfoList[lane];
        updateSpawnInfo = &info;
        info.spawnTime += dt;
        if (info.spawnTime > info.spawnTimeInterval) {
            // Reset even when no launch follows, so a refused lane waits another full
            // spawnTimeInterval.
            info.spawnTime = 0;
            if (launches.size() < spawnInfoList.size()) launches.resize(spawnInfoList.size());
            // Two launches at once would each test only against the last raft,
            // not against each other.
            if (!IsRunning(launches[lane]) && ShouldLaunch(info))
                launches[lane] = StartCoroutine(OnFloatingInWater(lane));
        }
        // Redrawn nearly every frame, so the lane's pace wavers.
        if (random.Range(0.f, 100.f) > 0.3f)
            info.speed = static_cast<float>(random.Range(info.minSpeed, info.maxSpeed));
        MoveRafts(info);
    }
    updateSpawnInfo = nullptr;
}

}  // namespace Vantor
