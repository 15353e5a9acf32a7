/*
 * Turns a map's allowed directions and power limits into random winds, and shows a given wind on
 * the arrow and label. SetupAttribute belongs before the first draw, because it points the shared
 * usableDirection at the map's record and sets the power range; without it the component's own
 * defaults apply. CreateWindDirection tries random pairs through IsUsable, falls back on
 * GetUsableDirection, and remembers the chosen x for the next call. SetUIWind stores no wind and
 * shows whatever vector it is handed.
 */
#include "game/core/UIWind.h"

#include <cmath>

#include "engine/ui/Text.h"
#include "game/core/GameSetting.h"

namespace {

// None reaches the default branch, so the pair (0, 0) is refused whatever the map allows.
bool Allowed(const UsableWindDirection& d, UIWind::EDirectionType t) {
    using T = UIWind::EDirectionType;
    switch (t) {
        case T::LeftUp:
            return d.LeftUp;
        case T::Up:
            return d.Up;
        case T::RightUp:
            return d.RightUp;
        case T::Left:
            return d.Left;
        case T::Right:
            return d.Right;
        case T::LeftDown:
            return d.LeftDown;
        case T::Down:
            return d.Down;
        case T::RightDown:
            return d.RightDown;
        default:
            return false;
    }
}

}  // namespace

void UIWind::Start() {
    if (!windArrow) windArrow = world().FindWithTag("WindArrow");
}

bool UIWind::SetupAttribute() {
    auto* setting = SingletonComponent<Vantor::GameSetting>::Instance();
    UsableWindDirection* mapDirections = setting->GetUsableWindDirection();
    if (!mapDirections) {
        Engine::Debug::LogWarning("UIWind: no current map; the wind keeps its own limits");
        return false;
    }
    // Keeps a pointer, not a copy: the map's record must stay alive while winds are drawn, and
    // later edits to it take effect here.
    usableDirection = mapDirections;
    int unit = powerUnit > 0 ? powerUnit : 1;
    minPower = setting->MinWindPower() / unit;
    // The upper bound is exclusive, so one extra unit keeps the top power reachable: limits 5 and
    // 25 with unit 5 give 1 and 6, and the draw yields 1 to 5.
    maxPower = (setting->MaxWindPower() + unit) / unit;
    return true;
}

UIWind::EDirectionType UIWind::GetType(Engine::Vector3 d) {
    int x = static_cast<int>(d.x), z = static_cast<int>(d.z);
    // The cast would turn 0.5 into 0, so a component it changes is rejected rather than read as a
    // neighbouring direction.
    if (x != d.x || z != d.z) return EDirectionType::None;
    if (x == -1 && z == 1) return EDirectionType::LeftUp;
    if (x == 0 && z == 1) return EDirectionType::Up;
    if (x == 1 && z == 1) return EDirectionType::RightUp;
    if (x == -1 && z == 0) return EDirectionType::Left;
    if (x == 1 && z == 0) return EDirectionType::Right;
    if (x == -1 && z == -1) return EDirectionType::LeftDown;
    if (x == 0 && z == -1) return EDirectionType::Down;
    if (x == 1 && z == -1) return EDirectionType::RightDown;
    return EDirectionType::None;
}

bool UIWind::IsUsable(Engine::Vector3 direction) const {
    // Refuses the last wind's x whatever its z. As prevWindDirX starts at -1, the first search
    // also passes over the left winds.
    if (direction.x == prevWindDirX) return false;
    return Allowed(*usableDirection, GetType(direction));
}

// Leaves y alone and ignores prevWindDirX, so x can repeat: if only Right is allowed and the last
// x was 1, all ten tries fail and this picks Right again.
void UIWind::GetUsableDirection(Engine::Vector3& direction) {
    using T = EDirectionType;
    static constexpr std::pair<T, Engine::Vector3> order[] = {
        {T::LeftUp, {-1, 0, 1}}, {T::LeftDown, {-1, 0, -1}}, {T::Left, {-1, 0, 0}},
        {T::Up, {0, 0, 1}},      {T::Down, {0, 0, -1}},      {T::RightUp, {1, 0, 1}},
        {T::Right, {1, 0, 0}},   {T::RightDown, {1, 0, -1}},
    };
    for (const auto& [type, d] : order)
        if (Allowed(*usableDirection, type)) usableDirList.push_back({d.x, direction.y, d.z});
    if (!usableDirList.empty()) {
        int i = world().random.Range(0, static_cast<int>(usableDirList.size()));
        direction.x = usableDirList[static_cast<size_t>(i)].x;
        direction.z = usableDirList[static_cast<size_t>(i)].z;
    } else {
        // A map that allows no direction still gets a wind: straight up the course.
        Engine::Debug::LogWarning("UIWind: the map allows no wind direction; using Up");
        direction.x = 0;
        direction.z = 1;
    }
    // The list is a member, so entries left here would be added to by the next call.
    usableDirList.clear();
}

Engine::Vector3 UIWind::CreateWindDirection() {
    Engine::Random& random = world().random;
    Engine::Vector3 wind;
    wind.y = static_cast<float>(random.Range(minPower, maxPower));
    bool found = false;
    for (int attempt = 0; attempt < 10 && !found; ++attempt) {
        wind.x = static_cast<float>(random.Range(-1, 2));
        wind.z = static_cast<float>(random.Range(-1, 2));
        found = IsUsable(wind);
    }
    // The extra draws advance the world's shared generator; removing them would shift the random
    // values that follow.
    if (!found) {
        // One more pair is drawn and discarded before the fallback pick.
        random.Range(-1, 2);
        random.Range(-1, 2);
        GetUsableDirection(wind);
    }
    prevWindDirX = wind.x;
    return wind;
}

void UIWind::SetLabelActive(bool active) {
    if (windText) windText->gameObject().SetActive(active);
}

void UIWind::SetUIWind(Engine::Vector3 direction) {
    if (direction.y == 0) {
        if (windArrow) windArrow->SetActive(false);
        SetLabelActive(false);
        return;
    }
    if (!windArrow || !windArrow->activeSelf()) {
        if (windArrow) windArrow->SetActive(true);
        SetLabelActive(true);
    }
    EDirectionType type = GetType(direction);
    // None is -1 and must not index arrowAngles; the previous text and angle stay.
    if (type == EDirectionType::None) return;
    if (windText) {
        // No decimals, rounding half to even like the platform's number format.
        windText->text = std::to_string(static_cast<long long>(std::nearbyint(direction.y))) + " %";
    }
    if (windArrow)
        windArrow->transform().SetLocalRotation(
            Engine::Quaternion::Euler(30, 0, arrowAngles[static_cast<size_t>(type)]));
}

void UIWind::SetActiveArrow(bool bActive) {
    if (windArrow) windArrow->SetActive(bActive);
}

std::string UIWind::WindTextValue() const {
    return windText ? windText->text : std::string();
}
