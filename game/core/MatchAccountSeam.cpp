/*
 * Keeps a text log of account calls in place of doing them. Methods that would pay, store, publish
 * or fetch append one line to `calls`, the method name and then its arguments separated by spaces,
 * while the default ball and golf tee queries return fixed answers and leave no line. Called
 * searches that log, and the instance belonging to a World is reached through SeamSlot.
 */
#include "game/core/MatchAccountSeam.h"

#include <algorithm>

#include "game/core/SeamSlot.h"

std::string MatchAccountSeam::GetDefaultBallId() {
    return {};
}
void MatchAccountSeam::OnPayToEntryFee(const std::string& otherPlayfabId,
                                       const std::string& mapName, bool isAllIn) {
    // A false flag is written as "-" so the line keeps its last field: ("P1", "DesertHighway",
    // true) gives "OnPayToEntryFee P1 DesertHighway allin".
    calls.push_back("OnPayToEntryFee " + otherPlayfabId + " " + mapName + " " +
                    (isAllIn ? "allin" : "-"));
}
void MatchAccountSeam::GetPlayerState(const std::string& playfabId,
                                      std::function<void(const std::string&)> callback) {
    calls.push_back("GetPlayerState " + playfabId);
    // Replies with an empty state name inside this call, so the callback runs before the caller's
    // next statement.
    if (callback) callback("");
}
void MatchAccountSeam::UpdatePlayerState(const std::string& state) {
    calls.push_back("UpdatePlayerState " + state);
}
void MatchAccountSeam::UpdateOtherPlayerInfo(const std::string& otherPlayfabId, int otherScore,
                                             const std::string& mapName, bool isAllIn,
                                             std::function<void()> callback) {
    calls.push_back("UpdateOtherPlayerInfo " + otherPlayfabId + " " + std::to_string(otherScore) +
                    " " + mapName + " " + (isAllIn ? "allin" : "-"));
    // The line is logged first, so anything the callback records comes after it.
    if (callback) callback();
}
void MatchAccountSeam::UpdateSyncData(const std::string& json, std::function<void()> callback) {
    calls.push_back("UpdateSyncData " + json);
    if (callback) callback();
}
// The callback is dropped without being run; the caller gets no reply, only the logged line.
void MatchAccountSeam::GetSyncData(const std::string& playfabId,
                                   std::function<void(const SyncData&)>) {
    calls.push_back("GetSyncData " + playfabId);
}
void MatchAccountSeam::SetPlayedGame() {
    calls.push_back("SetPlayedGame");
}
bool MatchAccountSeam::HoldsGolfTee(const std::string&) {
    return false;
}
bool MatchAccountSeam::IsExpireTimeItem(const std::string&) {
    return true;
}
void MatchAccountSeam::ConsumeItemGolfTee(const std::string& teeId, int count) {
    calls.push_back("ConsumeItemGolfTee " + teeId + " " + std::to_string(count));
}
void MatchAccountSeam::ReportAchievement(const std::string& role, double progress) {
    // The cast drops the fraction, so a progress of 99.9 is logged as 99.
    calls.push_back("ReportAchievement " + role + " " + std::to_string(static_cast<int>(progress)));
}
// Needs the whole line to match exactly, and tells neither how often nor in what order it was
// logged.
bool MatchAccountSeam::Called(const std::string& line) const {
    return std::find(calls.begin(), calls.end(), line) != calls.end();
}
MatchAccountSeam& MatchAccountSeam::Get(Engine::World& world) {
    return SeamSlot<MatchAccountSeam>::Get(world);
}
void MatchAccountSeam::Set(Engine::World& world, std::unique_ptr<MatchAccountSeam> seam) {
    SeamSlot<MatchAccountSeam>::Set(world, std::move(seam));
}
