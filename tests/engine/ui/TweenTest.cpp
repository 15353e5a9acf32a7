/*
 * Steps a world in fixed frames and checks how tweens change positions, scales, colours, fill and
 * group alpha. Each test starts with one canvas and one image as the target, starts tweens on
 * them, and lets time pass only by stepping the world. Covered are the values along the way, the
 * swing of a punch, early ends by kill, completion or destruction, and the choice of clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Tweens.h"

using namespace Engine;

namespace {

class Tweening : public UiFixture {
protected:
    void SetUp() override {
        canvas = MakeCanvas("C");
        image = MakeImage(&canvas->gameObject(), "Img", {0, 0}, {100, 100});
        rt = image->GetComponent<RectTransform>();
    }
    // Frames of 0.1 s, so times in the table fall on frames.
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame. The step from 0.1 to 0.5 s may come out just
        // under 4 frames as a float, and plain truncation would then run only 3.
        int frames = static_cast<int>(seconds * 10 + 0.5f);
        for (int i = 0; i < frames; ++i) world.Step(0.1f);
    }
    Canvas* canvas = nullptr;
    Image* image = nullptr;
    RectTransform* rt = nullptr;
};

TEST_F(Tweening, ValuesAtGivenTimes) {
    struct Case {
        const char* what;
        // A function and not a ready tween, because the tween must start after the target is
        // reset, not while the table is built.
        std::function<Tween()> start;
        std::function<float()> read;
        float at[4];  // value after 0.1, 0.5, 1.0 and 1.5 s of a 1 s tween
    };
    // Unless an ease is set, values run evenly: fill from 1 to 0.2 is 1 - 0.8 * 0.1 = 0.92 after
    // 0.1 s. World x starts at 540, the middle of the 1080-wide screen. Out-quad follows 1 - (1 -
    // t)^2, which gives 0.19 at 0.1 and 0.75 at 0.5. The delayed tween has run for only half its
    // length at 1.0 s.
    std::vector<Case> cases = {
        {"anchored x 0 -> 100",
         [&] { return Tweens::AnchorPosX(*rt, 100, 1); },
         [&] { return rt->anchoredPosition().x; },
         {10, 50, 100, 100}},
        {"anchored y 0 -> -300",
         [&] { return Tweens::AnchorPosY(*rt, -300, 1); },
         [&] { return rt->anchoredPosition().y; },
         {-30, -150, -300, -300}},
        {"world x 540 -> 740",
         [&] { return Tweens::MoveX(image->transform(), 740, 1); },
         [&] { return image->transform().position().x; },
         {560, 640, 740, 740}},
        {"uniform scale 1 -> 2",
         [&] { return Tweens::Scale(image->transform(), 2.f, 1); },
         [&] { return image->transform().localScale().y; },
         {1.1f, 1.5f, 2, 2}},
        {"vector scale z 1 -> 0",
         [&] {
             return Tweens::Scale(image->transform(), Vector3{1, 1, 0}, 1);
         },
         [&] { return image->transform().localScale().z; },
         {0.9f, 0.5f, 0, 0}},
        {"fade 1 -> 0",
         [&] { return Tweens::Fade(*image, 0, 1); },
         [&] { return image->color.a; },
         {0.9f, 0.5f, 0, 0}},
        {"colour red 1 -> 0",
         [&] { return Tweens::Color(*image, Color(0, 1, 1, 1), 1); },
         [&] { return image->color.r; },
         {0.9f, 0.5f, 0, 0}},
        {"fill 1 -> 0.2",
         [&] { return Tweens::FillAmount(*image, 0.2f, 1); },
         [&] { return image->fillAmount(); },
         {0.92f, 0.6f, 0.2f, 0.2f}},
        {"out-quad x 0 -> 100",
         [&] { return Tweens::AnchorPosX(*rt, 100, 1).SetEase(Ease::OutQuad); },
         [&] { return rt->anchoredPosition().x; },
         {19, 75, 100, 100}},
        {"delayed 0.5 s",
         [&] { return Tweens::AnchorPosX(*rt, 100, 1).SetDelay(0.5f); },
         [&] { return rt->anchoredPosition().x; },
         {0, 0, 50, 100}},
    };
    for (const Case& c : cases) {
        // All cases share one image, so each begins from the same state. The previous tween is
        // over by 1.5 s, the delayed one just then, and cannot write over the reset.
        rt->SetAnchoredPosition({0, 0});
        image->transform().SetLocalScale({1, 1, 1});
        image->color = Color::white();
        image->SetFillAmount(1);
        c.start();
        const float times[4] = {0.1f, 0.5f, 1.0f, 1.5f};
        float done = 0;
        for (int k = 0; k < 4; ++k) {
            // Run takes the time since the last reading, so the steps are 0.1, 0.4, 0.5 and 0.5 s.
            Run(times[k] - done);
            done = times[k];
            EXPECT_NEAR(c.read(), c.at[k], 1e-3) << c.what << " at " << times[k] << " s";
        }
    }
    EXPECT_EQ(TweenSystem::Of(world).ActiveCount(), 0);
}

TEST_F(Tweening, PunchSwingsOutAndSettlesExactlyOnTheStart) {
    struct Case {
        int vibrato;
        float elasticity;
    };
    for (Case c : {Case{0, 1}, Case{10, 1}, Case{10, 0}, Case{20, 0.5f}}) {
        image->transform().SetLocalScale({1, 1, 1});
        bool completed = false;
        Tweens::PunchScale(image->transform(), {0.08f, 0.08f, 0.08f}, 0.3f, c.vibrato, c.elasticity)
            .OnComplete([&] { completed = true; });
        float biggest = 1, smallest = 1;
        // 40 steps of 0.01 s outlast the 0.3 s punch, and are fine enough not to skip its peak of
        // 1 + 0.08.
        for (int i = 0; i < 40; ++i) {
            world.Step(0.01f);
            float s = image->transform().localScale().x;
            biggest = std::max(biggest, s);
            smallest = std::min(smallest, s);
        }
        EXPECT_TRUE(completed);
        // Compared exactly: the end must restore the starting scale itself, not a value close to
        // it.
        EXPECT_EQ(image->transform().localScale(), (Vector3{1, 1, 1})) << "vibrato " << c.vibrato;
        EXPECT_NEAR(biggest, 1.08f, 0.01f) << "swings out by the punch";
        // Either a vibrato of 0 or an elasticity of 0 is enough to keep the scale from dipping
        // below its start.
        if (c.elasticity == 0 || c.vibrato == 0)
            EXPECT_GE(smallest, 1.f) << "no swing back";
        else
            EXPECT_LT(smallest, 1.f) << "swings back past the start";
    }
}

TEST_F(Tweening, KilledStaysWhereItIsCompletedJumpsToTheEnd) {
    bool completed = false;
    Tween t = Tweens::AnchorPosX(*rt, 100, 1).OnComplete([&] { completed = true; });
    Run(0.5f);
    t.Kill();
    // A further second would carry a live tween to 100, so staying at 50 shows that the kill took
    // hold.
    Run(1);
    EXPECT_NEAR(rt->anchoredPosition().x, 50, 1e-3);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.IsActive());

    // Starts from the 50 left behind, so it is near 80 after 0.2 s. Complete must then reach 200
    // and call back at once, without another frame.
    Tween u = Tweens::AnchorPosX(*rt, 200, 1).OnComplete([&] { completed = true; });
    Run(0.2f);
    u.Complete();
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 200);
    EXPECT_TRUE(completed);

    // Killing by target, completing: the scale lands on its end.
    Tweens::Scale(image->transform(), 3.f, 1);
    Run(0.1f);
    // The tween was started on the transform but is found through its game object. Only the scale
    // tween is left to count, and it jumps from about 1.2 to 3.
    EXPECT_EQ(Tweens::Kill(image->gameObject(), true), 1);
    EXPECT_EQ(image->transform().localScale(), (Vector3{3, 3, 3}));
}

TEST_F(Tweening, EndsQuietlyWhenItsObjectIsDestroyed) {
    bool completed = false;
    Tweens::Fade(*image, 0, 1).OnComplete([&] { completed = true; });
    Run(0.2f);
    // From here on only the flag and the system's count are read, since image and rt belong to the
    // destroyed object.
    world.Destroy(&image->gameObject());
    Run(1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(TweenSystem::Of(world).ActiveCount(), 0);
}

TEST_F(Tweening, RunsOnTheWorldsScaledClockUnlessToldOtherwise) {
    world.time.timeScale = 0.5f;
    Tweens::AnchorPosX(*rt, 100, 1);
    auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
    // Ten frames of 0.1 s are 0.5 s on the halved clock, so the position gets to 50. This fade
    // ignores the scale and finishes its full second.
    Tweens::Fade(*group, 0, 1).SetUpdate(true);
    Run(1);
    EXPECT_NEAR(rt->anchoredPosition().x, 50, 1e-3);
    EXPECT_NEAR(group->alpha(), 0, 1e-6);
}

}  // namespace
