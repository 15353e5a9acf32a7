/*
 * Shows one bag row of up to four items and keeps it in step with its data. Bind finds the widgets
 * by child name, SetData fills them from a RowShopData and hooks its selectedChanged, and Leave
 * unhooks it again. A tap goes out through the selected callback with the item's data, and the
 * selection comes back through selectedChanged to the use marks. For the time category, Update
 * also rewrites the countdown labels at each tick.
 */
#include "game/shop/CellViewRow.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/InventoryArchive.h"
#include "game/account/PlayerData.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/LabelFit.h"

using ECategory = ItemDefine::ECategory;

namespace {

// Bind looks for children named Place0 to Place3, so the layout has to match this number.
constexpr int kPlaces = 4;
constexpr Engine::Color kCommonName{0x5A / 255.f, 0x67 / 255.f, 0x78 / 255.f, 1};

void Show(const Engine::Ref<Engine::GameObject>& g, bool active) {
    if (g) g->SetActive(active);
}
template <class T>
void Show(const Engine::Ref<T>& c, bool active) {
    if (c) c->gameObject().SetActive(active);
}

}  // namespace

void CellViewRow::Awake() {
    Bind();
}

void CellViewRow::Bind() {
    // Cleared first, so binding again does not add a second set of places.
    listGroup.clear();
    for (int i = 0; i < kPlaces; ++i) {
        Engine::GameObject* place = gameObject().Find("Place" + std::to_string(i));
        CellViewRowGroup g;
        // A missing place still gets an empty group, which keeps place numbers equal to item
        // numbers. Missing widgets stay null, and the code that fills them tests for that.
        if (place) {
            auto object = [&](const char* path) { return place->Find(path); };
            auto text = [&](const char* path) -> Engine::Text* {
                Engine::GameObject* o = place->Find(path);
                return o ? o->GetComponent<Engine::Text>() : nullptr;
            };
            auto image = [&](const char* path) -> Engine::Image* {
                Engine::GameObject* o = place->Find(path);
                return o ? o->GetComponent<Engine::Image>() : nullptr;
            };
            g.bgImage = image("Background");
            g.initCardGroup = object("Init");
            g.title = text("Init/Name");
            g.icon = image("Init/Icon");
            g.count = text("Init/Count");
            g.upgrade = object("Init/Upgrade");
            g.upgradecount = image("Init/Upgrade/Fill");
            g.upgradelevel = text("Init/Upgrade/Level");
            g.upgradeenable = object("Init/UpgradeEnable");
            g.unlimitCardGroup = object("Unlimit");
            g.unlimitIconImage = image("Unlimit/Icon");
            g.empty = object("Empty");
            g.use = object("Use");
            g.unlimited = object("Unlimited");
            g.badge = object("Badge");
            g.timeday = text("TimeDay");
            g.timehourmin = text("TimeHourMin");
            if (Engine::GameObject* bg = object("Background"))
                if (auto* button = bg->GetComponent<Engine::Button>()) {
                    // A copy's button still points at its template's cell.
                    button->onClick.Clear();
                    Engine::Ref<CellViewRow> self(this);
                    button->onClick.Add([self, i] {
                        if (self) self->OnSelected(i);
                    });
                }
        }
        listGroup.push_back(std::move(g));
    }
}

void CellViewRow::Leave() {
    // Data that outlives its display here would otherwise keep switching the marks of a cell that
    // now shows another row.
    if (_rowData) _rowData->selectedChanged = nullptr;
}

void CellViewRow::OnDestroy() {
    Leave();
}

void CellViewRow::SetData(int dataIndex, std::shared_ptr<Vantor::UI::ShopData> data) {
    // Has to come before _rowData is replaced, or the old data could no longer be reached to
    // unhook it.
    Leave();
    // The base gets its data before the pointer is moved from on the next line.
    CellView::SetData(dataIndex, data);
    _rowData = std::dynamic_pointer_cast<RowShopData>(std::move(data));
    // Data of another type makes the cast null, and the row then shows only empty places.
    const size_t items = _rowData ? _rowData->listGroup.size() : 0;
    LanguageManager* language = LanguageManager::Instance();
    for (size_t i = 0; i < listGroup.size(); ++i) {
        CellViewRowGroup& g = listGroup[i];
        if (i >= items) {
            // Parts are switched off one by one because the cell may still show an earlier row's
            // item.
            Show(g.empty, true);
            Show(g.badge, false);
            Show(g.initCardGroup, false);
            Show(g.unlimitCardGroup, false);
            Show(g.unlimited, false);
            Show(g.use, false);
            Show(g.timeday, false);
            Show(g.timehourmin, false);
            if (g.bgImage) g.bgImage->sprite = initBGSprite;
            continue;
        }
        const RowShopDataGroup& item = _rowData->listGroup[i];
        Show(g.empty, false);
        // Unlimited items get the card with just an icon, except the one titled BALL, which keeps
        // the normal card with its count hidden.
        const bool normal = !item.unlimited || item.title == "BALL";
        Show(g.initCardGroup, normal);
        Show(g.unlimitCardGroup, !normal);
        if (g.bgImage) g.bgImage->sprite = normal ? initBGSprite : unlimitBGSprite;
        if (normal) {
            if (g.title) {
                language->SetControlItemDisplayName(g.title.Get(), item.title,
                                                    item.eCategoryDisplay);
                // Fitted after the name is set, since the fit depends on the text.
                Vantor::UI::LabelFit::OneLine(*g.title, g.titleSize);
                // The common grade's white would vanish on the light card.
                const Engine::Color& c = item.colortitle;
                // White sums to 3.0 and is replaced; a gold of 1, 0.85 and 0.3 sums to 2.15 and
                // stays.
                g.title->color = c.r + c.g + c.b > 2.7f ? kCommonName : c;
            }
            if (g.icon) g.icon->sprite = item.icon;
            if (g.count) {
                g.count->text = item.count;
                g.count->gameObject().SetActive(!item.unlimited);
            }
            Show(g.upgrade, item.upgrade);
            if (g.upgradecount) g.upgradecount->SetFillAmount(item.upgradecount);
            if (g.upgradelevel) g.upgradelevel->text = std::to_string(item.upgradelevel);
            Show(g.upgradeenable, item.upgradeenable);
        } else if (g.unlimitIconImage) {
            g.unlimitIconImage->sprite = item.icon;
        }
        Show(g.unlimited, item.unlimited);
        Show(g.badge, item.badge);
        // In a time row both labels are left to UpdateTick.
        if (!_rowData || _rowData->eCategory != ECategory::time) {
            Show(g.timeday, false);
            Show(g.timehourmin, false);
        }
    }
    if (!_rowData) return;
    Engine::Ref<CellViewRow> self(this);
    _rowData->selectedChanged = [self](int index, bool value) {
        if (self) self->SelectedChanged(index, value);
    };
    // The callback reports only later changes, so the present selection is applied here.
    SelectedChanged(_rowData->_index, _rowData->_selected);
}

void CellViewRow::SelectedChanged(int index, bool value) {
    // At most one place is marked; a false value clears the marks whatever the index.
    for (size_t i = 0; i < listGroup.size(); ++i)
        Show(listGroup[i].use, value && static_cast<int>(i) == index);
}

void CellViewRow::OnSelected(int index) {
    // Taps on empty places, or with no handler set, do nothing.
    if (!_rowData || index < 0 || index >= static_cast<int>(_rowData->listGroup.size()) ||
        !selected)
        return;
    selected(index, this, _rowData->eCategory,
             _rowData->listGroup[static_cast<size_t>(index)]);
}

void CellViewRow::Update() {
    if (!_rowData || _rowData->eCategory != ECategory::time) return;
    elapseTime += world().time.deltaTime;
    if (elapseTime < tickTime) return;
    // Restarts from 0 rather than carrying the remainder, so ticks are at least tickTime apart.
    elapseTime = 0;
    UpdateTick();
}

// Fills only one of the two texts: 90000 s gives D-1 and no hours, 7265 s gives 2h1m.
CellViewRow::Countdown CellViewRow::CountdownText(std::chrono::seconds left) {
    using namespace std::chrono;
    Countdown out;
    const long long total = left.count();
    if (total >= 24 * 3600) {
        out.day = Engine::Format("D-{0}", total / 86400);
        return out;
    }
    long long hours = total / 3600 % 24;
    long long minutes = total / 60 % 60;
    // Only the last minute rounds up: 45 s shows 0h1m, while 119 s still shows 0h1m by dropping
    // its seconds.
    if (total < 60) ++minutes;
    if (minutes >= 60) {
        ++hours;
        minutes = 0;
    }
    out.hourMin = Engine::Format("{0}h{1}m", hours, minutes);
    return out;
}

void CellViewRow::UpdateTick() {
    if (!_rowData || _rowData->eCategory != ECategory::time) return;
    world().log.Info("Cell Tick");
    InventoryArchive* archive = InventoryArchive::Instance();
    // Read once, so the places in this row count down from the same moment.
    const auto now = PlayerData::Instance()->GetTimerSync();
    const size_t items = _rowData->listGroup.size();
    for (size_t i = 0; i < listGroup.size() && i < items; ++i) {
        CellViewRowGroup& g = listGroup[i];
        // Looked up by id at each tick, so a changed expiration shows at the next one.
        const auto* item = archive->GetAllTypeItemIndex(ECategory::time, _rowData->listGroup[i].id);
        auto put = [](const Engine::Ref<Engine::Text>& label, const std::string& text) {
            if (!label) return;
            label->text = text;
            // An empty text hides its label, so the day label goes away when the countdown drops
            // below 24 hours.
            label->gameObject().SetActive(!text.empty());
        };
        // An item that is gone or has no expiration shows no countdown.
        if (!item || !item->expiration) {
            put(g.timeday, "");
            put(g.timehourmin, "");
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(*item->expiration - now);
        const long long s = left.count();
        world().log.Info(Engine::Format("Cell Tick {0} {1} {2} {3}", s / 86400, s / 3600 % 24,
                                        s / 60 % 60, s % 60));
        const Countdown text = CountdownText(left);
        put(g.timeday, text.day);
        put(g.timehourmin, text.hourMin);
    }
}
