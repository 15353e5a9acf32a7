/*
 * Turns the shop item popup into a display of a finished upgrade. Wire lets the base build its
 * parts, removes the shop controls and adds labels and bars for the old and new level. Show works
 * out both levels' figures from the inventory and the catalog's custom data and leaves the gage
 * empty. StartGage then starts the fill, which Update advances frame by frame, so it belongs after
 * Show.
 */
#include "game/shop/DriverLevelUp.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/InventoryArchive.h"
#include "game/core/SoundManager.h"
#include "game/shop/ShopLayout.h"
#include "game/shop/ShopOffer.h"
#include "game/ui/MessageBoxLayout.h"

namespace Vantor::UI {

namespace {

// A float as the game prints it: no trailing zeros.
std::string Number(float v) {
    // %g keeps six significant digits: 250 prints as "250" and 12.5 as "12.5", but 1234567 would
    // print as "1.23457e+06".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Places a fill picture over a background of the same size. Only the fill is returned, set to grow
// horizontally, so SetFillAmount leaves the background whole.
Engine::Image* Bar(Engine::World& world, Engine::GameObject* parent, const char* name,
                   Engine::Vector2 at) {
    using L = ShopLayout;
    L::Picture(world, "Back", parent, at, {360, 36}, "img_timer_gauge");
    Engine::Image* bar = L::Picture(world, name, parent, at, {360, 36}, "img_timer_fill");
    bar->type = Engine::Image::Type::Filled;
    bar->fillMethod = Engine::Image::FillMethod::Horizontal;
    return bar;
}

}  // namespace

void DriverLevelUp::Wire(Engine::World& world, Engine::GameObject* root) {
    using L = ShopLayout;
    CommonPopup::Wire(world, root);
    Engine::GameObject* panel = MessageBoxLayout::Panel(root);
    // The result replaces the shop's stats, price and buttons.
    for (auto* g :
         {textDescKey.Get() ? &textDescKey->gameObject() : nullptr,
          textDescValue.Get() ? &textDescValue->gameObject() : nullptr, gameObjectCoin.Get(),
          gameObjectJewelry.Get(), buttonBuy.Get(), buttonUse.Get()})
        if (g) g->SetActive(false);
    // The objects have to be hidden before their references are cleared. After that, code that
    // goes through these base fields finds nothing to fill or switch on again.
    buttonUse = nullptr;
    buttonBuy = nullptr;
    textDescKey = nullptr;
    textDescValue = nullptr;
    gameObjectCoin = nullptr;
    gameObjectJewelry = nullptr;
    Engine::GameObject* info = L::Object(world, "LevelUp", panel, {150, 40}, {400, 360});
    textPreviousLevel = L::Label(world, "PreviousLevel", info, {-150, 130}, {80, 60}, 36);
    textDescLevel = L::Label(world, "Level", info, {60, 130}, {260, 60}, 44);
    imagePreviousUpgradeCountBar = Bar(world, info, "PreviousBar", {0, 50});
    textPreviousUpgradeCountBar = L::Label(world, "PreviousCopies", info, {0, 50}, {360, 36}, 24);
    imageGageHandle = Bar(world, info, "Gage", {0, -10});
    textDistanceMin = L::Label(world, "DistanceMin", info, {-120, -90}, {140, 50}, 32);
    textDistanceMax = L::Label(world, "DistanceMax", info, {40, -90}, {140, 50}, 32);
    textDistanceGap = L::Label(world, "DistanceGap", info, {150, -90}, {100, 50}, 32, L::Gold);
}

void DriverLevelUp::Show(const CatalogItem* bundledItem, const CatalogItem* catalogItem,
                         const std::string& strKey, CommonCard* commonCard,
                         std::function<void(bool)> actionComplete, std::function<void(bool)>) {
    // The caller's upgrade callback is dropped here and the base receives none; only
    // actionComplete is passed on.
    CommonPopup::Show(bundledItem, catalogItem, strKey, commonCard, std::move(actionComplete),
                      nullptr);
    if (!select_catalogItem) return;
    if (auto* sound = SoundManager::InstanceOrNull()) sound->PlaySound("GameRewardScreen");
    PlayerData& p = *PlayerData::Instance();
    const InventoryArchive& inventory = *InventoryArchive::Instance();
    const std::string& id = select_catalogItem->itemId;
    const auto* held = Held();
    const int level = inventory.GetItemUpgradeLevel(id);
    const int max = p.GetCatalogCustomDataInt(id, "maxul");
    // The inventory already holds the new level, so the old one is a step below it, but at least
    // 1. At level 1 both are the same and the distance gap reads "+0".
    const int prev = std::max(1, level - 1);
    const float distMax =
        static_cast<float>(p.GetCatalogCustomDataInt(id, ShopOffer::LevelKey("uldistance", level)));
    const float distMin =
        static_cast<float>(p.GetCatalogCustomDataInt(id, ShopOffer::LevelKey("uldistance", prev)));
    const int needNow = p.GetCatalogCustomDataInt(id, ShopOffer::LevelKey("ulcount", level));
    const int needPrev = p.GetCatalogCustomDataInt(id, ShopOffer::LevelKey("ulcount", prev));
    const int value = held ? held->remainingUses.value_or(0) : 0;
    if (level >= max && textUpgradeCountBar) textUpgradeCountBar->text = maxLevelSentence;
    // Rebuilds the earlier copy count from what is left: with 3 remaining and needPrev 10 it is 3
    // + 10 - 1 = 12, printed as "12/10". An item that is not held counts as 0 remaining.
    const int before = value + needPrev - 1;
    // A requirement of zero shows a full bar, which also avoids dividing by zero.
    if (imagePreviousUpgradeCountBar)
        imagePreviousUpgradeCountBar->SetFillAmount(
            needPrev ? static_cast<float>(before) / static_cast<float>(needPrev) : 1.f);
    if (textPreviousUpgradeCountBar)
        textPreviousUpgradeCountBar->text =
            prev < max ? std::to_string(before) + "/" + std::to_string(needPrev)
                       : std::to_string(before);
    if (textPreviousLevel) textPreviousLevel->text = std::to_string(prev);
    // The gage's target, at most 1: 3 copies of 20 needed give 0.15, and 30 of 20 give 1. A
    // requirement of zero counts as full.
    fillAmountendValue =
        std::min(1.f, needNow ? static_cast<float>(value) / static_cast<float>(needNow) : 1.f);
    if (textDescLevel) textDescLevel->text = "Lv." + std::to_string(level);
    if (textDistanceMin) textDistanceMin->text = Number(distMin) + "Y";
    if (textDistanceMax) textDistanceMax->text = Number(distMax) + "Y";
    if (textDistanceGap) textDistanceGap->text = "+" + Number(distMax - distMin);
    // Puts back a gage left filled or still running by an earlier Show; it stays empty until
    // StartGage.
    if (imageGageHandle) imageGageHandle->SetFillAmount(0);
    gageRunning = false;
}

// Restarts the fill from zero towards the target that Show computed.
void DriverLevelUp::StartGage() {
    world().log.Info("StartGage " + Number(fillAmountendValue) + " " + Number(gageDuration));
    gageElapsed = 0;
    gageRunning = true;
}

void DriverLevelUp::Update() {
    CommonPopup::Update();
    if (!gageRunning || !imageGageHandle) return;
    gageElapsed += world().time.deltaTime;
    // The fill is linear: for a target of 0.15, half of gageDuration draws 0.075. Capping t at 1
    // makes the last step land on the target even after a long frame, and a duration of zero goes
    // there at once.
    const float t = gageDuration > 0 ? std::min(1.f, gageElapsed / gageDuration) : 1.f;
    imageGageHandle->SetFillAmount(fillAmountendValue * t);
    if (t >= 1.f) gageRunning = false;
}

}  // namespace Vantor::UI
