/*
 * Sends a function's name and its arguments as JSON text, then tells two kinds of failure apart:
 * the call itself failing, and the function running but answering with an error. Call is for
 * functions expected to succeed and Refusal for those expected to say no; the other helpers read
 * the player's state so a test can compare it before and after.
 */
#pragma once
// Calls of the game's cloud functions against the embedded back-end.
#include <nlohmann/json.hpp>

#include "tests/common/BackendFixture.h"

namespace BackendTest {

class CloudFunctionFixture : public BackendFixture {
protected:
    // The result object of a call that must succeed without a script error.
    nlohmann::json Call(BackendClient& c, const std::string& name, const nlohmann::json& args) {
        auto r = Run<CloudFunctionResult>(
            [&](auto ok, auto err) { c.ExecuteCloudFunction(name, args.dump(), true, ok, err); });
        EXPECT_TRUE(r.Ok()) << name;
        // A null JSON value stands in for the result, since there is no value to read after a
        // failed call.
        if (!r.Ok()) return nullptr;
        EXPECT_FALSE(r.value->error) << name << ": " << r.value->error->message;
        return nlohmann::json::parse(r.value->functionResult);
    }

    // The message of a call that the function refuses; empty when it did not.
    std::string Refusal(BackendClient& c, const std::string& name, const nlohmann::json& args) {
        auto r = Run<CloudFunctionResult>(
            [&](auto ok, auto err) { c.ExecuteCloudFunction(name, args.dump(), true, ok, err); });
        EXPECT_TRUE(r.Ok()) << name;
        // Every function refuses alike.
        if (r.Ok() && r.value->error) EXPECT_EQ(r.value->error->error, "InvalidArguments") << name;
        // A failed call also gives an empty string, but the EXPECT above has already marked the
        // test as failed.
        return r.Ok() && r.value->error ? r.value->error->message : std::string();
    }

    // A failed read gives an empty map without failing the test, and so looks like a player with
    // no currencies.
    std::map<std::string, int> Balances(BackendClient& c) {
        auto r = Run<std::map<std::string, int>>(
            [&](auto ok, auto err) { c.GetUserVirtualCurrency(ok, err); });
        return r.value.value_or(std::map<std::string, int>{});
    }

    // Empty for a failed call as well as for a player who owns nothing.
    std::vector<ItemInstance> Inventory(BackendClient& c) {
        auto r = Run<InventoryResult>([&](auto ok, auto err) { c.GetUserInventory(ok, err); });
        return r.Ok() ? r.value->inventory : std::vector<ItemInstance>{};
    }

    std::map<std::string, int> Statistics(BackendClient& c) {
        auto r = Run<std::vector<StatisticValue>>(
            [&](auto ok, auto err) { c.GetPlayerStatistics({}, ok, err); });
        std::map<std::string, int> out;
        if (r.Ok())
            for (const auto& s : *r.value) out[s.statisticName] = s.value;
        return out;
    }

    // A failed call, a missing key and a stored empty value all come back as the same empty
    // string.
    std::string ReadOnly(BackendClient& c, const std::string& key) {
        auto r = Run<UserDataResult>(
            [&](auto ok, auto err) { c.GetUserReadOnlyData("", {key}, ok, err); });
        return r.Ok() && r.value->data.count(key) ? r.value->data[key].value : std::string();
    }
};

}  // namespace BackendTest
