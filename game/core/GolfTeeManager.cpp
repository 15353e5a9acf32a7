/*
 * Selects a course's tee set and resolves the scene objects that go with it, measures resting
 * balls and manages the golfers' golf-tee models. A set is switched on first and its tagged
 * objects are looked up afterwards, since the look-ups see active objects. The marker list is
 * gathered once and then serves every distance reading. Golf-tee models are copied from templates,
 * kept in usedTees and addressed by their place in it.
 */
#include "game/core/GolfTeeManager.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

#include "game/core/GameSetting.h"
#include "game/core/MatchCatalog.h"
#include "game/core/MatchConnection.h"

namespace Vantor {

namespace {

// A marker's value; nothing when its name is not a number (such an object
// is not a marker).
std::optional<float> MarkerValue(const std::string& name) {
    float v = 0;
    // The whole name has to be consumed: "150" gives 150, while "150m", " 150" and an empty name
    // give nothing. "inf" and "nan" do parse, which is why the finite check is there.
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), v);
    if (ec != std::errc() || end != name.data() + name.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

}  // namespace

void GolfTeeManager::Awake() {
    SingletonComponent::Awake();
    if (isInstance) return;
    if (golfTeeList.empty())
        for (Engine::GameObject* g : world().FindGameObjectsWithTag("GolfTee"))
            golfTeeList.push_back({g, "", false});
    std::erase_if(golfTeeList, [](const TeeInfo& t) { return !t.teeObj; });
    // Usable means active as the scene set it, so this has to be read before the next loop
    // switches the sets off.
    for (TeeInfo& t : golfTeeList) t.IsUsable = t.teeObj->activeSelf();
    for (TeeInfo& t : golfTeeList) t.teeObj->SetActive(false);
}

// An index of -1 matches no record: every set goes off and none is current. The look-ups by name
// use this when the name is unknown.
void GolfTeeManager::SwitchTo(int index) {
    currentIndex = index;
    for (int i = 0; i < MaxTeeNum(); ++i)
        if (golfTeeList[i].teeObj) golfTeeList[i].teeObj->SetActive(i == index);
}

// Unnamed records never match. Without a match currentIndex and CurrentTeeName keep their values.
std::string GolfTeeManager::GetGolfTeeName(const std::string& teeName) {
    for (int i = 0; i < MaxTeeNum(); ++i) {
        const TeeInfo& t = golfTeeList[i];
        if (t.teeName.empty() || t.teeName != teeName || !t.teeObj) continue;
        currentIndex = i;
        t.teeObj->SetActive(true);
        CurrentTeeName = t.teeName;
        return CurrentTeeName;
    }
    return {};
}

Engine::GameObject* GolfTeeManager::GetRespawnTr(const std::string& teeName) {
    int found = -1;
    for (int i = 0; i < MaxTeeNum() && found < 0; ++i)
        if (!golfTeeList[i].teeName.empty() && golfTeeList[i].teeName == teeName) found = i;
    // Has to come before the look-ups by tag below, so that "Respawn" and the field guide are
    // found in this set and not in the one that was on before.
    SwitchTo(found);
    if (found < 0) return nullptr;
    CurrentTeeName = golfTeeList[found].teeName;
    fieldSopt = golfTeeList[found].teeObj->GetComponentInChildren<FieldSpot>();
    const MatchConnection& net = MatchConnection::Of(world());
    if (net.IsAIPlay() || net.IsTestPlay()) SetupFieldGuide();
    SetupFieldGuideTransform();
    RespawnTr = world().FindWithTag("Respawn");
    return RespawnTr.Get();
}

Engine::GameObject* GolfTeeManager::SetActive(const std::string& teeName) {
    if (!teeName.empty()) {
        int found = -1;
        for (int i = 0; i < MaxTeeNum() && found < 0; ++i)
            if (!golfTeeList[i].teeName.empty() && golfTeeList[i].teeName == teeName) found = i;
        SwitchTo(found);
        if (found < 0) return nullptr;
    } else {
        // Every usable set on; each becomes current in turn, the last one stays.
        for (int i = 0; i < MaxTeeNum(); ++i) {
            TeeInfo& t = golfTeeList[i];
            if (!t.teeObj) continue;
            t.teeObj->SetActive(t.IsUsable);
            if (t.IsUsable && i != currentIndex) currentIndex = i;
        }
        // Still negative only when no set is usable and none was current before.
        if (currentIndex < 0) return nullptr;
    }
    TeeInfo& current = golfTeeList[currentIndex];
    CurrentTeeName = current.teeName;
    fieldSopt = current.teeObj->GetComponentInChildren<FieldSpot>();
    if (MatchConnection::Of(world()).IsAIPlay()) SetupFieldGuide();
    SetupFieldGuideTransform();
    RespawnTr = world().FindWithTag("Respawn");
    return RespawnTr.Get();
}

void GolfTeeManager::SetupFieldGuide() {
    FieldGuide = world().FindWithTag("FieldGuide");
}

// zeroPoint doubles as the mark that the markers are gathered, so later calls return at once. It
// is created after the walk through the guide, which keeps it out of the marker list, and under
// the guide, so that a local rotation copied from a marker directly below the guide means the same
// direction.
void GolfTeeManager::SetupFieldGuideTransform() {
    if (zeroPoint) return;
    Engine::GameObject* guide = world().FindWithTag("FieldGuide");
    if (!guide) return;
    guideTrArr.clear();
    guide->ForEachInHierarchy([&](Engine::GameObject& g) { guideTrArr.emplace_back(&g); });
    zeroPoint = world().CreateGameObject("ZeroPoint", guide);
}

float GolfTeeManager::GetDistance(Engine::Vector3 ball) {
    // Only the markers with a number for a name count.
    Engine::GameObject* nearest = nullptr;
    float nearestValue = 0, best = 0;
    // Entry 0 is the guide itself, not a marker.
    for (size_t i = 1; i < guideTrArr.size(); ++i) {
        Engine::GameObject* marker = guideTrArr[i].Get();
        if (!marker) continue;
        std::optional<float> value = MarkerValue(marker->name);
        if (!value) continue;
        float d = Engine::Vector3::Distance(marker->transform().position(), ball);
        if (!nearest || d < best) {  // a tie keeps the earlier marker
            nearest = marker;
            nearestValue = *value;
            best = d;
        }
    }
    // With no readable marker the distance is 0.
    if (!nearest) return 0;
    Engine::Transform& m = nearest->transform();
    Engine::Vector3 mp = m.position();
    // Beyond the marker the offset is added to its value, short of it subtracted. A ball exactly
    // level with it gets -1, which changes nothing because the offset is then 0.
    float sign = Engine::Vector3::Dot(ball - mp, m.up()) > 0 ? 1.f : -1.f;
    // The zero point lies on the marker line; its right axis is the line.
    Engine::Vector3 line = m.right();
    if (zeroPoint) {
        zeroPoint->transform().SetPosition(mp);
        zeroPoint->transform().SetLocalRotation(m.localRotation());
        line = zeroPoint->transform().right();
    }
    // Taken at the marker's height, so that a ball lying higher or lower on the ground does not
    // read as farther away.
    Engine::Vector3 flat(ball.x, mp.y, ball.z);
    // With a unit-length line, the cross product's length is the distance from the marker's line,
    // so an offset sideways along the line does not count. For the 150 marker, a ball 5 units
    // beyond gives |5 + 150| = 155 and one 5 units short gives |5 - 150| = 145.
    float d = Engine::Vector3::Cross(line, flat - mp).Magnitude();
    return std::fabs(d + sign * nearestValue);
}

void GolfTeeManager::SetActiveFieldSpot(bool value) {
    if (fieldSopt) fieldSopt->gameObject().SetActive(value);
}

// The copy is later found by its place in usedTees, so the calls have to come in the order of the
// golfer ids, starting with 0.
void GolfTeeManager::SetupGolfTee(int, const std::string& itemId) {
    std::string display = "BASIC";
    // Falls back to "BASIC" when items are off in the game settings, when no item is chosen or
    // when the catalog does not know the id.
    if (SingletonComponent<GameSetting>::Instance()->IsUsableItem() && !itemId.empty())
        if (auto known = MatchCatalog::Of(world()).GetCatalogDisplayName(itemId)) display = *known;
    GolfTee* templ = nullptr;
    for (const auto& t : teeInfoList)
        if (t && t->name == display) {
            templ = t.Get();
            break;
        }
    // No template carries the name: the first one stands in.
    if (!templ && !teeInfoList.empty()) templ = teeInfoList.front().Get();
    standardTeeTr = world().FindWithTag("GolfTeePosition");
    if (!templ || !standardTeeTr) {
        world().log.Error("GolfTeeManager: no golf-tee template or position to place one");
        return;
    }
    Engine::Transform& at = standardTeeTr->transform();
    Engine::InstantiateOptions options;
    options.parent = at.parent() ? &at.parent()->gameObject() : nullptr;
    options.position = at.position();
    options.rotation = at.rotation();
    options.active = true;
    Engine::GameObject* copy = world().Instantiate(templ->gameObject(), options);
    copy->transform().SetLocalScale(Engine::Vector3::one());
    GolfTee* tee = copy->GetComponent<GolfTee>();
    if (!tee) {
        world().Destroy(copy);
        return;
    }
    // Saves the pose Reset goes back to, so the position, rotation and unit scale have to be final
    // by now.
    tee->Setup();
    usedTees.emplace_back(tee);
}

GolfTee* GolfTeeManager::UsedTee(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= usedTees.size()) return nullptr;
    return usedTees[static_cast<size_t>(id)].Get();
}

// Leaves at most one model visible. The others are reset as well as hidden, and an id without a
// model hides them all.
void GolfTeeManager::SetActiveTee(int id, bool isActive) {
    standardTeeTr = world().FindWithTag("GolfTeePosition");
    for (int k = 0; k < static_cast<int>(usedTees.size()); ++k) {
        GolfTee* tee = UsedTee(k);
        if (!tee) continue;
        if (k == id) {
            if (standardTeeTr) tee->transform().SetPosition(standardTeeTr->transform().position());
            tee->transform().SetLocalScale(Engine::Vector3::one());
            tee->Reset();
            tee->gameObject().SetActive(isActive);
        } else {
            tee->Reset();
            tee->gameObject().SetActive(false);
        }
    }
}

void GolfTeeManager::PlayAnimation(int id) {
    if (GolfTee* tee = UsedTee(id)) tee->PlayAnimation(true);
}

void GolfTeeManager::ResetGolfTee(int id) {
    if (GolfTee* tee = UsedTee(id)) tee->Reset();
}

// Ten random draws look for a usable set other than the current one. If they all miss, the first
// usable set is taken, which may be the current one, as when it is the only usable set. With no
// usable set at all the last draw is returned, so the caller gets -1 only for an empty list.
int GolfTeeManager::GetStartTeeIndex() {
    if (golfTeeList.empty()) return -1;
    int draw = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        draw = world().random.Range(0, MaxTeeNum());
        if (golfTeeList[draw].IsUsable && draw != currentIndex) return draw;
    }
    for (int i = 0; i < MaxTeeNum(); ++i)
        if (golfTeeList[i].IsUsable) return i;
    return draw;
}

std::string GolfTeeManager::GetRandomGolfTeeName() {
    if (golfTeeList.empty()) return {};
    int i = world().random.Range(0, MaxTeeNum());
    SwitchTo(i);
    CurrentTeeName = golfTeeList[i].teeName;
    return CurrentTeeName;
}

}  // namespace Vantor
