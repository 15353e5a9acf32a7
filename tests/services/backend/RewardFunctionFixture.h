#pragma once
// One signed-in player calling the reward cloud functions on the server's
// controllable clock, with what the tests read back: balances, held items and
// read-only records.
#include <nlohmann/json.hpp>

#include "services/backend/CloudContext.h"
#include "services/backend/CloudFunctionRegistry.h"
#include "tests/common/BackendFixture.h"

namespace BackendTest {

using nlohmann::json;

class RewardFunctionFixture : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        beforeStart = [this](BackendService& s) {
            // Jewels for the tests that spend them; the server's own grants
            // are what is under test.
            s.Functions().Register("TestGive", [](CloudContext& ctx, const json& a) -> json {
                ctx.AddCurrency(a.at("code").get<std::string>(), a.at("amount").get<int>());
                return json{{"result", "ok"}};
            });
            if (extraSetup) extraSetup(s);
        };
    }

    void StartPlayer(const std::string& device = "device-reward") {
        StartService();
        client = &SignedInClient(device);
    }

    // The function's result object; {"scriptError": code} when it gave up.
    json Call(const std::string& name, const json& args) {
        auto r = Run<CloudFunctionResult>([&](auto ok, auto err) {
            client->ExecuteCloudFunction(name, args.dump(), true, ok, err);
        });
        EXPECT_TRUE(r.Ok()) << name << ": " << (r.error ? r.error->ErrorReport() : "");
        if (!r.Ok()) return json{{"requestFailed", true}};
        if (r.value->error) return json{{"scriptError", r.value->error->error}};
        return json::parse(r.value->functionResult);
    }

    // A paid 1-vs-1 game on PalmPoint (fee 100) played to its end and claimed:
    // what the server wants to have seen before it hands out match points.
    void PlayPaidGame(bool win = false) {
        Give("GC", 100);
        const json game{{"MapName", "PalmPoint"}, {"IsAllIn", false}};
        ASSERT_EQ(Call("PayToEntryFee_0422", game)["result"], "ok");
        json claim = game;
        claim["Win"] = win;
        claim["catalogversion"] = "v1";
        ASSERT_EQ(Call("GetReward_0617", claim)["result"], "ok");
    }

    void Give(const std::string& code, int amount) {
        ASSERT_EQ(Call("TestGive", {{"code", code}, {"amount", amount}})["result"], "ok");
    }

    InventoryResult Inventory() {
        auto r =
            Run<InventoryResult>([&](auto ok, auto err) { client->GetUserInventory(ok, err); });
        EXPECT_TRUE(r.Ok());
        return r.value.value_or(InventoryResult{});
    }
    int Balance(const std::string& code) { return Inventory().virtualCurrency[code]; }
    // Item id -> uses held (1 for items without uses), over the whole inventory.
    std::map<std::string, int> Held() {
        std::map<std::string, int> held;
        for (const auto& i : Inventory().inventory) held[i.itemId] += i.remainingUses.value_or(1);
        return held;
    }

    std::string ReadOnly(const std::string& key) {
        auto r = Run<UserDataResult>(
            [&](auto ok, auto err) { client->GetUserReadOnlyData("", {key}, ok, err); });
        EXPECT_TRUE(r.Ok());
        auto it = r.value->data.find(key);
        return it == r.value->data.end() ? "" : it->second.value;
    }

    // Everything the player holds, to show that a refused request kept nothing.
    std::string Snapshot() {
        auto data = Run<UserDataResult>(
            [&](auto ok, auto err) { client->GetUserReadOnlyData("", {}, ok, err); });
        json all = json::object();
        for (const auto& [k, v] : data.value->data) all[k] = v.value;
        InventoryResult inv = Inventory();
        for (const auto& i : inv.inventory)
            all["item " + i.itemInstanceId] = i.remainingUses.value_or(1);
        for (const auto& [code, amount] : inv.virtualCurrency) all["balance " + code] = amount;
        return all.dump();
    }

    struct Forged {
        const char* function;
        json args;
    };
    // Each request is refused as a malformed one, and the player keeps exactly what it had.
    void ExpectRefused(const std::vector<Forged>& requests) {
        const std::string before = Snapshot();
        for (const auto& r : requests)
            EXPECT_EQ(Call(r.function, r.args)["scriptError"], "InvalidArguments")
                << r.function << " " << r.args.dump();
        EXPECT_EQ(Snapshot(), before);
    }

    // The root bundle of a reward-grant data, the first granted instance.
    static std::string Root(const json& rewardbox) {
        const json& items = rewardbox.at("ItemGrantResults");
        return items.empty() ? "" : items[0].at("ItemId").get<std::string>();
    }

    // Past the window in which a repeated request gets the kept answer.
    void PastReplayWindow() { now += std::chrono::seconds(31); }

    std::function<void(BackendService&)> extraSetup;
    BackendClient* client = nullptr;
};

}  // namespace BackendTest
