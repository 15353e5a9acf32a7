/*
 * Checks how tee sets are switched on, how a ball's distance is read from the yard markers, how
 * tee models are chosen and animated, and how the field spot bobs. TeeScene gathers tee sets and
 * model templates, and Manager() then hands them to a new manager, so Set and Template have to be
 * called first. Most manager tests next call GetRespawnTr, which switches on the map's set and
 * prepares the field guide that GetDistance reads. Models come after that: SetupGolfTee makes one
 * for a golfer, SetActiveTee shows it and PlayAnimation plays the shot.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "game/core/FieldSpot.h"
#include "game/core/GameSetting.h"
#include "game/core/GolfTee.h"
#include "game/core/GolfTeeManager.h"
#include "game/core/MatchCatalog.h"
#include "tests/game/core/CoreTestWorld.h"

using namespace Engine;
using Vantor::GolfTeeManager;

namespace {

// Knows two items: one whose name matches a template and one whose name matches none. Other ids
// have no display name.
class Catalog : public MatchCatalog {
public:
    std::optional<std::string> GetCatalogDisplayName(const std::string& id) const override {
        if (id == "golftee_gold") return "GOLD";
        if (id == "golftee_odd") return "ODD";
        return std::nullopt;
    }
};

// Two tee sets along +z; each has a respawn point, a golf-tee position, a
// target marker and a marker row every 50 yards up to 300.
struct TeeScene : CoreTestWorld {
    using Markers = std::vector<std::pair<std::string, float>>;
    static Markers EveryFifty() {
        Markers out;
        for (int yards = 50; yards <= 300; yards += 50)
            out.push_back({std::to_string(yards), static_cast<float>(yards)});
        return out;
    }
    // The children use local positions, so a set at x 100 carries its respawn point and markers
    // with it.
    GameObject* Set(const std::string& name, float x, bool active = true,
                    const Markers& markers = EveryFifty()) {
        GameObject* set = world.CreateGameObject(name);
        set->tag = "GolfTee";
        set->transform().SetPosition({x, 0, 0});
        auto child = [&](const std::string& n, const std::string& tag, Vector3 at) {
            GameObject* g = world.CreateGameObject(n, set);
            g->tag = tag;
            g->transform().SetLocalPosition(at);
            return g;
        };
        child("Respawn", "Respawn", {0, 0.2f, 0});
        child("GolfTeePosition", "GolfTeePosition", {0, 0, 0});
        child("Spot", "Untagged", {0, 10, 300})->AddComponent<Vantor::FieldSpot>();
        GameObject* guide = child("FieldGuide", "FieldGuide", {});
        for (const auto& [markerName, z] : markers) {
            GameObject* m = world.CreateGameObject(markerName, guide);
            m->transform().SetLocalPosition({0, 0, z});
            // Tipped by 90 degrees about x, so a marker's own axes do not line up with the set's.
            m->transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
        }
        // Done last, once the children exist. A set passed as inactive is the one the manager will
        // count as not usable.
        set->SetActive(active);
        sets.push_back(set);
        return set;
    }
    // Templates hang under an inactive parent, so they stay out of play themselves while serving
    // as models.
    GolfTee* Template(const std::string& name, bool animated = true) {
        if (!templates) {
            templates = world.CreateGameObject("Templates");
            templates->SetActive(false);
        }
        GameObject* g = world.CreateGameObject(name, templates);
        if (animated) {
            // The model's controller knows the shot flag.
            auto controller = std::make_shared<AnimatorController>();
            AnimatorParameter shooting;
            shooting.name = "isShooting";
            shooting.type = AnimatorParameter::Type::Bool;
            controller->parameters.push_back(shooting);
            g->AddComponent<Animator>()->controller = controller;
        }
        auto* t = g->AddComponent<GolfTee>();
        t->name = name;
        return t;
    }
    GolfTeeManager* Manager(bool named = true) {
        GameObject* g = world.CreateGameObject("GolfTeeManager");
        // Kept inactive until both lists are filled, because the manager prepares itself from them
        // when it is switched on.
        g->SetActive(false);
        auto* m = g->AddComponent<GolfTeeManager>();
        // The false is only a starting value; the manager works out usability from whether the set
        // was active. Without names the list stays empty and the manager has to find the sets by
        // tag.
        if (named)
            for (GameObject* s : sets) m->golfTeeList.push_back({s, s->name, false});
        GameObject* t = templates;
        if (t)
            for (auto& child : t->children())
                m->teeInfoList.emplace_back(child->GetComponent<GolfTee>());
        g->SetActive(true);
        return m;
    }
    std::vector<GameObject*> sets;
    GameObject* templates = nullptr;
};

}  // namespace

TEST(GolfTeeManager, DistanceIsReadAgainstTheNearestMarker) {
    TeeScene s;
    s.Set("PalmPoint", 0);
    GolfTeeManager* m = s.Manager();
    // The order matters: until a set has been switched on there are no markers to read, and the
    // answer is 0.
    EXPECT_EQ(m->GetDistance({0, 0, 100}), 0.f);  // no field guide prepared yet
    ASSERT_NE(m->GetRespawnTr("PalmPoint"), nullptr);
    struct Case {
        const char* what;
        Vector3 ball;
        float yards;
    };
    // The nearest marker's number is corrected by the ball's offset along z. At 138 the 150 marker
    // is 12 away and the 100 marker 38, so the result is 150 - 12. Height and sideways offset do
    // not count. The sign is dropped: at -30 the ball is 80 short of the 50 marker, and 50 - 80 is
    // read as 30.
    const Case cases[] = {
        {"12 past the 150 marker", {0, 0, 162}, 162},
        {"12 short of the 150 marker", {0, 0, 138}, 138},
        {"on the 200 marker line", {0, 0, 200}, 200},
        {"high above the ground", {0, 25, 162}, 162},
        {"far off to the side", {90, 0, 237}, 237},
        {"behind the first marker", {0, 0, 10}, 10},
        {"behind the tee", {0, 0, -30}, 30},
        {"beyond the last marker", {0, 0, 340}, 340},
    };
    for (const Case& c : cases) EXPECT_NEAR(m->GetDistance(c.ball), c.yards, 1e-3f) << c.what;
}

TEST(GolfTeeManager, ATieKeepsTheEarlierMarkerAndNamesThatAreNoNumberDoNotCount) {
    TeeScene s;
    // "300" stands at 200 on purpose: from 150 it is as far as "100".
    s.Set("Odd", 0, true, {{"100", 100}, {"sign", 150}, {"300", 200}});
    GolfTeeManager* m = s.Manager();
    m->GetRespawnTr("Odd");
    // "sign" stands right at the ball but is skipped. "100" and "300" are both 50 away; the
    // earlier gives 100 + 50 = 150, where the later would give 250.
    EXPECT_NEAR(m->GetDistance({0, 0, 150}), 150.f, 1e-3f);  // read from "100"
    // The yards come from the marker's name and not its place: "300" stands at 200, so the result
    // is 300 - 10.
    EXPECT_NEAR(m->GetDistance({0, 0, 190}), 290.f, 1e-3f);  // 10 short of "300"
}

TEST(GolfTeeManager, TheMapsTeeSetIsSwitchedOnAndGivesItsRespawnPoint) {
    TeeScene s;
    s.Set("PalmPoint", 0);
    s.Set("Discovery", 100);
    s.Set("Closed", 200, false);
    GolfTeeManager* m = s.Manager();
    EXPECT_EQ(m->MaxTeeNum(), 3);
    EXPECT_TRUE(m->golfTeeList[0].IsUsable);
    EXPECT_FALSE(m->golfTeeList[2].IsUsable);
    // Preparing the manager hides the sets, usable or not, until one is asked for.
    for (GameObject* set : s.sets) EXPECT_FALSE(set->activeSelf());

    // A failed lookup leaves the current index untouched, here still -1.
    EXPECT_EQ(m->GetGolfTeeName("Nowhere"), "");
    EXPECT_EQ(m->currentIndex, -1);
    EXPECT_EQ(m->GetGolfTeeName("Discovery"), "Discovery");
    EXPECT_EQ(m->currentIndex, 1);

    GameObject* respawn = m->GetRespawnTr("Discovery");
    ASSERT_NE(respawn, nullptr);
    EXPECT_EQ(respawn->transform().position(), Vector3(100, 0.2f, 0));
    EXPECT_EQ(m->CurrentTeeName, "Discovery");
    EXPECT_FALSE(s.sets[0]->activeSelf());
    EXPECT_TRUE(s.sets[1]->activeSelf());
    EXPECT_EQ(m->FieldGuide.Get(), s.world.FindWithTag("FieldGuide"));  // a test game
    // Six markers give seven entries, so the array must not be taken as one entry per marker.
    EXPECT_EQ(m->guideTrArr.size(), 7u);
    // The ball is 30 to the side of this set, which is ignored; 12 past the 200 marker gives 212.
    EXPECT_NEAR(m->GetDistance({130, 0, 212}), 212.f, 1e-3f);

    m->SetActiveFieldSpot(false);
    EXPECT_FALSE(m->fieldSopt->gameObject().activeSelf());
    m->SetActiveFieldSpot(true);
    EXPECT_TRUE(m->fieldSopt->gameObject().activeSelf());

    // An unknown name also switches off the set that was in use.
    EXPECT_EQ(m->GetRespawnTr("Nowhere"), nullptr);
    for (GameObject* set : s.sets) EXPECT_FALSE(set->activeSelf());
}

// An empty name acts as a match for every usable set. B was inactive when the manager started, so
// it stays off, and C comes last in the list and ends up current.
TEST(GolfTeeManager, AnEmptyNameSwitchesOnEveryUsableSetAndTheLastStaysCurrent) {
    TeeScene s;
    s.Set("A", 0);
    s.Set("B", 100, false);
    s.Set("C", 200);
    GolfTeeManager* m = s.Manager();
    ASSERT_NE(m->SetActive(""), nullptr);
    EXPECT_EQ(m->CurrentTeeName, "C");
    EXPECT_TRUE(s.sets[0]->activeSelf());
    EXPECT_FALSE(s.sets[1]->activeSelf());
    EXPECT_TRUE(s.sets[2]->activeSelf());
}

// Sets found by tag get an empty name, and asking for an empty name must not match them by
// accident.
TEST(GolfTeeManager, WithoutAListTheTaggedSetsAreTakenWithoutNames) {
    TeeScene s;
    s.Set("PalmPoint", 0);
    GolfTeeManager* m = s.Manager(false);
    ASSERT_EQ(m->MaxTeeNum(), 1);
    EXPECT_EQ(m->golfTeeList[0].teeName, "");
    EXPECT_EQ(m->GetGolfTeeName(""), "");  // an unnamed set never matches
    EXPECT_EQ(m->GetRespawnTr(""), nullptr);
}

// The item id is turned into a display name by the catalog, and that name picks the template. A
// missing item, an unknown id, a name without a template or a map that forbids items ends at the
// first template, BASIC.
TEST(GolfTeeManager, GolfTeeModelsFollowTheItemAndFallBackToTheFirstTemplate) {
    struct Case {
        const char* item;
        bool itemsAllowed;
        const char* shown;
    };
    const Case cases[] = {
        {"", true, "BASIC"},
        {"golftee_gold", true, "GOLD"},
        {"golftee_gold", false, "BASIC"},
        {"golftee_unknown", true, "BASIC"},
        {"golftee_odd", true, "BASIC"},  // no template of that name: the first one
    };
    for (const Case& c : cases) {
        TeeScene s;
        MatchCatalog::Install(s.world, std::make_unique<Catalog>());
        s.Set("PalmPoint", 0);
        s.Template("BASIC");
        s.Template("GOLD");
        GolfTeeManager* m = s.Manager();
        auto* setting = SingletonComponent<Vantor::GameSetting>::Instance();
        // Replaces the whole table with one record, so the map's item permission is set by the
        // case alone.
        setting->mapInfoList.assign(1, MapDetaile{});
        setting->mapInfoList[0].mapName = "PalmPoint";
        setting->mapInfoList[0].IsUsableItem = c.itemsAllowed;
        setting->SetMapDetaile("PalmPoint", EGameType::Multiplay);
        m->GetRespawnTr("PalmPoint");
        m->SetupGolfTee(0, c.item);
        ASSERT_EQ(m->usedTees.size(), 1u) << c.item;
        EXPECT_EQ(m->usedTees[0]->name, c.shown) << c.item;
        // A new model stays hidden until SetActiveTee shows it.
        EXPECT_FALSE(m->usedTees[0]->gameObject().activeSelf());
    }
}

TEST(GolfTeeManager, TheCurrentGolfersTeeTiltsAndShrinksAwayAtTheShot) {
    TeeScene s;
    s.Set("PalmPoint", 0);
    s.Template("BASIC");
    GolfTeeManager* m = s.Manager();
    m->GetRespawnTr("PalmPoint");
    m->SetupGolfTee(0, "");
    m->SetupGolfTee(1, "");
    m->SetActiveTee(1, true);
    GolfTee* mine = m->usedTees[1].Get();
    EXPECT_TRUE(mine->gameObject().activeSelf());
    EXPECT_FALSE(m->usedTees[0]->gameObject().activeSelf());

    m->PlayAnimation(1);
    auto* anim = mine->GetComponent<Animator>();
    EXPECT_TRUE(anim->GetBool("isShooting"));
    float tilt = mine->transform().eulerAngles().y;
    // The tilt is 0, 15 or -15 degrees about y; an angle of -15 reads back as 345.
    EXPECT_TRUE(std::fabs(tilt) < 1e-3f || std::fabs(tilt - 15) < 1e-3f ||
                std::fabs(tilt - 345) < 1e-3f)
        << tilt;
    // The shrink is even and takes about two seconds: half size after one, nothing left after 2.1.
    s.world.RunFor(1.f);
    EXPECT_NEAR(mine->transform().localScale().x, 0.5f, 0.02f);
    s.world.RunFor(1.1f);
    EXPECT_EQ(mine->transform().localScale(), Vector3::zero());

    // Showing the model again undoes the shot: flag, size and tilt all go back, so the same model
    // serves the next turn.
    m->SetActiveTee(1, true);  // the next turn: back to its pose
    EXPECT_FALSE(anim->GetBool("isShooting"));
    EXPECT_EQ(mine->transform().localScale(), Vector3::one());
    EXPECT_EQ(mine->transform().eulerAngles(), Vector3::zero());
    // Models exist for 0 and 1 only; other indexes must be ignored without harm.
    m->PlayAnimation(5);  // no such model: nothing
    m->ResetGolfTee(7);
}

// Without an Animator the shot does not start the shrinking either, so the size is unchanged after
// a second.
TEST(GolfTeeManager, AModelWithoutAnAnimatorIgnoresTheShot) {
    TeeScene s;
    s.Set("PalmPoint", 0);
    s.Template("BASIC", false);
    GolfTeeManager* m = s.Manager();
    m->GetRespawnTr("PalmPoint");
    m->SetupGolfTee(0, "");
    m->SetActiveTee(0, true);
    m->PlayAnimation(0);
    s.world.RunFor(1.f);
    EXPECT_EQ(m->usedTees[0]->transform().localScale(), Vector3::one());
}

TEST(FieldSpot, BobsAroundItsStartAndRestartsItsClockAfter360Seconds) {
    CoreTestWorld t;
    GameObject* g = t.world.CreateGameObject("Spot");
    g->transform().SetPosition({0, 10, 300});
    auto* spot = g->AddComponent<Vantor::FieldSpot>();
    // Five steps of 0.05 bring the clock to 0.25, so the height is 10 + 7 * sin(0.5), about 13.36.
    t.world.RunFor(0.25f, 0.05f);
    EXPECT_NEAR(g->transform().position().y, 10 + std::sin(2 * 0.25f) * 7, 1e-3f);
    // Past 360 the clock goes back to 0 before the step is added, giving 0.05. Subtracting 360
    // instead would give 0.55 and a different height.
    spot->runTime = 360.5f;
    t.world.Step(0.05f);
    EXPECT_NEAR(spot->runTime, 0.05f, 1e-6f);
    EXPECT_NEAR(g->transform().position().y, 10 + std::sin(0.1f) * 7, 1e-3f);
}
