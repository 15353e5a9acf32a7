#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/FieldSpot.h"
#include "game/core/GolfTee.h"
#include "game/core/SingletonComponent.h"

namespace Vantor {

// The tee sets of a course scene, one per map played there: switches on the
// current map's set, hands out its respawn point, measures a resting ball
// against the set's marker row and places the golfers' golf-tee models.
//
// Scene conventions, found by tag among the active objects (so within the
// current set): "Respawn", "FieldGuide" (its descendants are the markers,
// each named by its value in yards, right axis across the course, up axis
// towards its far end), "GolfTeePosition", and "GolfTee" on the tee sets.
class GolfTeeManager : public SingletonComponent<GolfTeeManager> {
public:
    struct TeeInfo {
        Engine::Ref<Engine::GameObject> teeObj;
        std::string teeName;    // the map played on this set
        bool IsUsable = false;  // active when the manager was created
    };

    std::vector<TeeInfo> golfTeeList;  // from the "GolfTee" objects (unnamed) when empty
    std::vector<Engine::Ref<GolfTee>> teeInfoList;  // golf-tee model templates
    int currentIndex = -1;
    Engine::Ref<FieldSpot> fieldSopt;
    std::vector<Engine::Ref<Engine::GameObject>> guideTrArr;  // the guide, then its markers
    Engine::Ref<Engine::GameObject> zeroPoint;
    Engine::Ref<Engine::GameObject> standardTeeTr;
    std::vector<Engine::Ref<GolfTee>> usedTees;
    std::array<Engine::Ref<GolfTee>, 2> usedTeeArr;

    Engine::Ref<Engine::GameObject> RespawnTr;
    Engine::Ref<Engine::GameObject> FieldGuide;
    std::string CurrentTeeName;
    int MaxTeeNum() const { return static_cast<int>(golfTeeList.size()); }

    void Awake() override;

    // The host's look-up of the map's tee set; empty when there is none.
    std::string GetGolfTeeName(const std::string& teeName);
    // Switches on the named set (every other off) and gives its respawn point.
    Engine::GameObject* GetRespawnTr(const std::string& teeName);
    // The same for a course opened directly; an empty name switches on every usable set.
    Engine::GameObject* SetActive(const std::string& teeName);
    // The distance in yards of a ball at rest, read against the nearest marker.
    float GetDistance(Engine::Vector3 ballPosition);
    void SetActiveFieldSpot(bool value);
    void SetupGolfTee(int id, const std::string& itemId);
    void SetActiveTee(int id, bool isActive);
    void PlayAnimation(int id);
    void ResetGolfTee(int id);
    void SetupFieldGuide();
    void SetupFieldGuideTransform();
    int GetStartTeeIndex();
    std::string GetRandomGolfTeeName();

private:
    // Makes record i current and switches it on, every other off.
    void SwitchTo(int index);
    GolfTee* UsedTee(int id) const;
};

}  // namespace Vantor
