#pragma once
// The home screen's reward half in a World signed in to the back-end stand-in and loaded
// as at start-up, on the test's clock; the test puts boxes into slots as a won match would.
#include <nlohmann/json.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/HomeRewardPanel.h"
#include "game/shop/RewardBoxScreen.h"
#include "game/texts/LanguageManager.h"
#include "tests/game/account/AccountFixture.h"
#include "tests/game/account/RewardTestFunctions.h"

namespace ShopTest {

using AccountTest::AccountFixture;
using nlohmann::json;

class ShopFixture : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        device->versionCode = 100;  // the seed's version key
    }

    // Signs in, loads the account like the start-up, and builds the panel.
    void Start() {
        Connect();
        AccountTest::RegisterRewardTestFunctions(*service);
        LanguageManager::Instance()->Setup(SystemLanguage::English);
        player->LoadPlayerData();
        player->LoadPlayfabUserData();
        ASSERT_TRUE(Step([&] { return player->IsLoadComplete(); }));
        StepSeconds(0.5f);
        canvas = Engine::CreateUiObject(*world, "Canvas");
        canvas->AddComponent<Engine::CanvasScaler>();
        canvas->AddComponent<Engine::Canvas>();
        panel = HomeRewardPanel::Create(*world, canvas, canvas);
        cards = Vantor::UI::RewardBoxScreen::Build(*world, canvas);
        cards->Initialize();
        world->Step(1.f / 60.f);
    }

    // A test function's reply; applied as a reward-box reply when asked.
    json Call(const std::string& name, json args, bool asRewardBox = false) {
        std::optional<json> out;
        PlayerData::CloudRequest r;
        r.kind = name;
        r.functionName = name;
        r.arguments = Engine::JsonValue::Parse(args.dump());
        r.onResult = [&, asRewardBox](const Services::CloudFunctionResult& reply) {
            if (asRewardBox) player->OnCompleteRewardBox(reply);
            out = json::parse(reply.functionResult, nullptr, false);
        };
        player->SendCloudFunction(std::move(r));
        EXPECT_TRUE(Step([&] { return out.has_value(); }));
        return out.value_or(json());
    }
    void PutBox(int type) { Call("TestPutBox", {{"type", type}}, true); }
    // A paid game on PalmPoint claimed as lost: the server counts match points
    // only after one.
    void PlayPaidGame() {
        Call("TestGive", {{"code", "GC"}, {"amount", 100}});
        Call("PayToEntryFee_0422", {{"MapName", "PalmPoint"}, {"IsAllIn", false}});
        Call("GetReward_0617", {{"Win", false}, {"MapName", "PalmPoint"}, {"IsAllIn", false}});
    }
    void GiveJewels(int amount) {
        player->SetJewelry(Call("TestGive", {{"code", "GJ"}, {"amount", amount}})["balance"]);
    }

    // Waits for the busy popup to go after a request.
    void WaitReply() {
        ASSERT_TRUE(Step([&] { return !screens.waitingShown; }));
        world->Step(1.f / 60.f);
    }
    // One widget tick on the test's clock.
    void Tick() { StepSeconds(1.05f); }

    Engine::GameObject* canvas = nullptr;
    HomeRewardPanel* panel = nullptr;
    Vantor::UI::RewardBoxScreen* cards = nullptr;
};

}  // namespace ShopTest
