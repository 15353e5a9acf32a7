#pragma once
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"

class Raft;

namespace Vantor {

// The rafts of the river course: each lane keeps a pool of rafts made from
// weighted templates, scatters some over the water at start, then launches
// them from its spawn point at intervals, drifting along world x until they
// pass the far finish point and go back to the pool.
class RaftManager : public Engine::Cloneable<RaftManager> {
public:
    struct RaftObjectInfo {
        Engine::Ref<Raft> raftObject;  // template
        float spawnProbability = 0;    // weight
    };
    // One lane.
    struct SpawnInfo {
        Engine::Ref<Engine::GameObject> spawnPoint;
        std::vector<RaftObjectInfo> raftInfoList;
        int minSpeed = 0, maxSpeed = 0;  // [min, max) world units per second
        float movementDirection = 1;     // +1 towards +x, -1 towards -x
        int minDistanceInterval = 0, maxDistanceInterval = 0;
        float spawnTimeInterval = 0;
        std::vector<float> raftSpawnProbabilites;
        std::vector<Engine::Ref<Raft>> floatingRaftList;  // the pool
        float spawnTime = 0;
        float speed = 0;
        int prevRaftIndex = -1;  // the raft nearest the spawn side

        Raft* PrevRaft() const;
    };

    RaftManager() = default;

    Engine::Ref<Engine::GameObject> rightFinishPoint, leftFinishPoint;
    std::vector<SpawnInfo> spawnInfoList;
    int spawnRaftNum = 10;
    SpawnInfo* updateSpawnInfo = nullptr;

    void Start() override;
    void Update() override;

    static int GetRandomIndex(const std::vector<float>& values);
    bool IsBack(const SpawnInfo& info, int index) const;

private:
    void CreateRaftObject();
    Engine::Routine DoScatterOverWater();
    // The lane by its index in spawnInfoList, which stays put while routines run.
    Engine::Routine OnFloatingInWater(size_t lane);
    bool ShouldLaunch(const SpawnInfo& info) const;
    bool InTheWay(const SpawnInfo& info, const Raft& raft, float width, float x) const;
    void MoveRafts(SpawnInfo& info);

    // Each lane's running launch: a lane launches one raft at a time.
    std::vector<Engine::RoutineHandle> launches;

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields = Engine::SceneFields<RaftManager>(
        &RaftManager::rightFinishPoint, &RaftManager::leftFinishPoint, &RaftManager::spawnInfoList,
        &RaftManager::spawnRaftNum);
    // The lanes are copied without their running rafts.
    void FinishClone(const RaftManager& original);
};

}  // namespace Vantor
