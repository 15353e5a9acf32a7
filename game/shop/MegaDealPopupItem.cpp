/*
 * Draws one item of a pack in a row that holds a complete set of widgets for each kind of content,
 * stacked in the same place and hidden. Show unpacks the catalog item, picks the set by category,
 * switches on its two halves and fills in title, picture, amount, stats and info text. It does not
 * hide the other sets, so BlankItem has to run before each Show, as MegaDealPopup does. The widget
 * sets are found by name and the stat lists by category number, and both are filled once in Build.
 */
#include "game/shop/MegaDealPopupItem.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/InventoryArchive.h"
#include "game/account/PlayerData.h"
#include "game/shop/PackContent.h"
#include "game/shop/ShopLayout.h"
#include "game/texts/LanguageManager.h"

using Engine::GameObject;
using Engine::Vector2;

namespace {

// "{0} %" with the value in place of "{0}".
std::string Format(const std::string& format, const std::string& value) {
    std::string out = format;
    // The first "{0}" is replaced and no other: "{0} SEC" with "+5" gives "+5 SEC". A format
    // without the mark comes back unchanged.
    if (auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, value);
    return out;
}

}  // namespace

// Makes the five widget sets in one pass and records their parts in megaDealPopupItemDatas. The
// names in the loop are the strings GetKeyCategory returns, so a new kind needs the same spelling
// in both places or Show will not find its set.
MegaDealPopupItem* MegaDealPopupItem::Build(Engine::World& world, GameObject* parent, Vector2 at,
                                            Vector2 size) {
    GameObject* row = ShopLayout::Object(world, "MegaDealPopupItem", parent, at, size);
    row->AddComponent<Engine::Image>()->sprite = "card_front";
    auto* item = row->AddComponent<MegaDealPopupItem>();
    Engine::Ref<MegaDealPopupItem> self(item);
    // Positions are measured from the row's centre. For a row 920 wide, half is 460, so the left
    // group is centred at -290 and spans -440 to -140, while the right group is 540 wide around
    // 170 and spans -100 to 440.
    const float half = size.x / 2;
    for (const char* name : {"avatar", "ball", "driver", "jewelry", "coin"}) {
        MegaDealPopupItemData d;
        d.name = name;
        GameObject* left =
            ShopLayout::Object(world, "Left", row, {-half + 170, 0}, {300, size.y - 24});
        GameObject* icon = ShopLayout::Object(world, "Icon", left, {0, 30}, {170, 170});
        d.icon = icon->AddComponent<Engine::Image>();
        d.icon->preserveAspect = true;
        d.title = ShopLayout::Label(world, "Title", left, {0, -95}, {300, 56}, 34);
        d.title->fontStyle = Engine::Text::FontStyle::Bold;
        // Items count in copies beside the picture; currencies show their amount below it.
        const std::string kind = name;
        // Each set gets one of the three amount labels. The other two references stay null, and
        // Show tests each before writing to it.
        if (kind == "jewelry")
            d.textJewelry = ShopLayout::Label(world, "Jewelry", left, {0, -140}, {300, 50}, 40);
        else if (kind == "coin")
            d.textCoin = ShopLayout::Label(world, "Coin", left, {0, -140}, {300, 50}, 40);
        else
            d.count = ShopLayout::Label(world, "Count", left, {0, -140}, {300, 50}, 36);
        GameObject* right =
            ShopLayout::Object(world, "Right", row, {170, 0}, {size.x - 380, size.y - 24});
        d.textDescKey =
            ShopLayout::Label(world, "DescKey", right, {-120, 0}, {300, size.y - 40}, 32);
        d.textDescKey->alignment = Engine::TextAnchor::MiddleLeft;
        d.textDescValue =
            ShopLayout::Label(world, "DescValue", right, {130, 0}, {200, size.y - 40}, 32);
        d.textDescValue->alignment = Engine::TextAnchor::MiddleRight;
        GameObject* info = ShopLayout::Object(
            world, "Info", right, {(size.x - 380) / 2 - 60, size.y / 2 - 70}, {120, 120});
        info->AddComponent<Engine::Image>()->sprite = "btn_primary";
        info->AddComponent<Engine::Button>();
        ShopLayout::Label(world, "I", info, {0, 0}, {120, 120}, 56)->text = "i";
        d.buttonInfo = info;
        GameObject* talk =
            ShopLayout::Object(world, "Talk", right, {0, 0}, {size.x - 400, size.y - 40});
        talk->AddComponent<Engine::Image>()->sprite = "panel_dark";
        d.textTalk =
            ShopLayout::Label(world, "Text", talk, {0, 0}, {size.x - 440, size.y - 60}, 32);
        d.textTalk->color = Engine::Color::white();
        d.gameObjectTalk = talk;
        d.groupLeft = left;
        d.groupRight = right;
        item->megaDealPopupItemDatas.push_back(std::move(d));
    }
    // Show indexes this list with the numeric value of the item category, so the order of the
    // names has to follow the order of ItemDefine::ECategory. The stat keys and formats come from
    // the struct's defaults.
    for (const char* name : {"none", "avatar", "ball", "driver", "currency"})
        item->megaDealPopupDescDatas.push_back({.name = name});
    item->BlankItem();
    return item;
}

// Currency is the one category with two looks, chosen by isJewelry. A category without a look
// gives "", which matches no set, so GetItem returns null and Show leaves the row as it was.
std::string MegaDealPopupItem::GetKeyCategory(ItemDefine::ECategory category, bool isJewelry) {
    using E = ItemDefine::ECategory;
    switch (category) {
        case E::avatar:
            return "avatar";
        case E::ball:
            return "ball";
        case E::driver:
            return "driver";
        case E::currency:
            return isJewelry ? "jewelry" : "coin";
        default:
            return "";
    }
}

// The pointer leads into the vector itself and stays valid as long as no set is added; Build is
// where they are added.
MegaDealPopupItem::MegaDealPopupItemData* MegaDealPopupItem::GetItem(const std::string& key) {
    for (auto& d : megaDealPopupItemDatas)
        if (d.name == key) return &d;
    return nullptr;
}

// The bubble is switched off along with the halves because Show turns on just the halves: a bubble
// left open for one item is closed when the next one appears.
void MegaDealPopupItem::BlankItem() {
    for (auto& d : megaDealPopupItemDatas)
        for (auto* g : {&d.groupLeft, &d.groupRight, &d.gameObjectTalk})
            if (*g) (*g)->SetActive(false);
}

void MegaDealPopupItem::Show(const Services::CatalogItem* bundledItem) {
    if (!bundledItem) return;
    using E = ItemDefine::ECategory;
    const PackContent c = PackContent::Of(*bundledItem);
    MegaDealPopupItemData* d = GetItem(GetKeyCategory(c.category, c.isJewelry));
    if (!d) return;
    PlayerData* player = PlayerData::Instance();
    for (auto* g : {&d->groupLeft, &d->groupRight})
        if (*g) (*g)->SetActive(true);
    if (d->title) {
        LanguageManager::Instance()->SetControlItemDisplayName(
            d->title.Get(), c.shown ? c.shown->displayName : "", c.shown ? c.category : E::none);
        if (c.shown)
            d->title->color =
                ShopLayout::NameOnCard(player->GetCatalogCustomDataGradeColor(c.shown->itemId));
    }
    if (d->icon) {
        // The pack's own picture comes first, then that of the item inside it. If neither name has
        // a sprite, the icon keeps the one it had.
        std::string name = PackContent::FirstImage(bundledItem);
        if (name.empty()) name = PackContent::FirstImage(c.shown);
        if (auto sprite = player->GetImageSprite(name)) d->icon->sprite = *sprite;
    }
    const std::string amount = std::to_string(c.amount);
    // A single avatar shows no count, while a single ball shows "x1"; three avatars show "x3".
    if (d->count) d->count->text = c.category == E::avatar && c.amount <= 1 ? "" : "x" + amount;
    if (c.amount > 1) {
        if (d->textJewelry) d->textJewelry->text = amount;
        if (d->textCoin) d->textCoin->text = amount;
    }
    const size_t category = static_cast<size_t>(c.category);
    if (c.shown && category < megaDealPopupDescDatas.size()) {
        const MegaDealPopupDescData& desc = megaDealPopupDescDatas[category];
        std::string keys, values;
        for (size_t i = 0; i < desc.listDesc.size(); ++i) {
            const std::string raw =
                player->GetCatalogCustomData(c.shown->itemId, desc.listDesc[i]).value_or("");
            // A stat the item lacks, or has as "0", takes no line at all, so the two columns list
            // just the stats that count.
            if (raw.empty() || raw == "0") continue;
            float value = 0;
            // A driver's distance depends on its upgrade level, so the number comes from the
            // inventory archive. The catalog value read above still decides whether the line
            // appears.
            if (c.category == E::driver && desc.listDesc[i] == "DISTANCE") {
                value = InventoryArchive::Instance()->GetItemUpgradeLevelDistance(c.shown->itemId);
            } else {
                // std::stof throws on text that does not start with a number or is out of range;
                // such a stat counts as 0 instead of ending the whole Show.
                try {
                    value = std::stof(raw);
                } catch (...) {
                    value = 0;
                }
            }
            // Halves round away from zero and the sign is written out: "12.5" becomes 13 and then
            // "+13 %", "-2.5" becomes "-3 %".
            const long whole = std::lround(value);
            const std::string signedValue =
                (whole < 0 ? "-" : "+") + std::to_string(std::labs(whole));
            // Both columns get their line break in the same step, which keeps each value level
            // with its name.
            if (!keys.empty()) keys += "\r\n", values += "\r\n";
            keys += LanguageManager::Instance()->GetUIText(
                i < desc.listDescView.size() ? desc.listDescView[i] : desc.listDesc[i]);
            values +=
                Format(i < desc.listDescValue.size() ? desc.listDescValue[i] : "{0}", signedValue);
        }
        if (d->textDescKey) d->textDescKey->text = keys;
        if (d->textDescValue) d->textDescValue->text = values;
    }
    if (d->buttonInfo)
        if (auto* button = d->buttonInfo->GetComponent<Engine::Button>()) {
            // Show runs again on the same button for every pack. Without the clearing, listeners
            // would pile up, and two of them would open the bubble and close it again in one tap.
            button->onClick.Clear();
            Engine::Ref<MegaDealPopupItem> self(this);
            button->onClick.Add([self] {
                if (self) self->OnClickToggleTalk();
            });
        }
    // The text key is built from the display name in capitals, so "Fire" asks for
    // "BALLPOPUP_FIRE_DESC". The cast to unsigned char is needed because std::toupper is undefined
    // for negative char values.
    if (c.shown && d->textTalk) {
        std::string upper = c.shown->displayName;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
        d->textTalk->text = LanguageManager::Instance()->GetUIText("BALLPOPUP_" + upper + "_DESC");
    }
}

// Flips the bubble of the ball set, whichever set's info button was pressed. It goes by the
// object's own active flag, which BlankItem resets.
void MegaDealPopupItem::OnClickToggleTalk() {
    MegaDealPopupItemData* ball = GetItem("ball");
    if (!ball || !ball->gameObjectTalk) return;
    ball->gameObjectTalk->SetActive(!ball->gameObjectTalk->activeSelf());
}
