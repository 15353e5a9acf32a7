#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/MatchCatalog.h"
#include "game/core/UIBase.h"

namespace Vantor::UI {

// A row of the in-match ball picker: its entries' ball ids (empty for an
// empty cell). OnSelected highlights an entry and reports its ball to the
// list, as a tap does.
struct BallCellView {
    struct Entry {
        std::string id;
    };
    std::vector<Entry> listGroup;
    int selectedIndex = -1;
    std::function<void(const std::string&)> onSelect;
    void OnSelected(int index) {
        if (index < 0 || index >= static_cast<int>(listGroup.size())) return;
        selectedIndex = index;
        if (onSelect) onSelect(listGroup[index].id);
    }
};

// The opponent list's scroller: its selection, its rows, its offered balls.
struct BallScroller {
    std::string SelectedBallId;
    std::vector<std::shared_ptr<BallCellView>> listCellView;
    std::vector<std::string> otherItemIds;
    std::vector<std::string> GetListOtherItemId() const { return otherItemIds; }
};

// The in-match ball list ("ballList"): the own and the opponent's list and
// the shot button's show and close animation.
class UIBallList : public UIBase {
public:
    std::string ownSelectedBallId;
    std::string otherSelectedBallId;
    bool isMyTurnList = true;
    bool shootButtonShown = true;
    int usedBallCount = 0;

    bool IsDisplayed() const { return displayed; }
    void Show() { displayed = true; }
    void Hide() { displayed = false; }
    void ForceHide() { displayed = false; }
    void ShootShow() { shootButtonShown = true; }
    void ShootHide() { shootButtonShown = false; }
    void OnUpdateTemplate(bool isMyTurn) { isMyTurnList = isMyTurn; }
    std::string GetCurrentItemId(bool isMyTurn) const {
        return isMyTurn ? ownSelectedBallId : otherSelectedBallId;
    }
    // The ball picture's name for a ball id: its catalog "imagename"; empty when the
    // catalog has none (the picture stays as it is).
    std::string GetCurrentBallImage(const std::string& id) const {
        return MatchCatalog::Of(world()).GetCatalogCustomData(id, "imagename");
    }
    // One use of the selected ball; only counted, as no inventory is kept here.
    void UseBallItem() { ++usedBallCount; }
    void SetForceOtherPlayerBallId(const std::string& id) { otherSelectedBallId = id; }

    // The participant this device owns, set when its golfer binds here.
    Engine::Ref<Engine::Component> ownerPlayer;
    // The ids the opponent's list was loaded with.
    std::vector<std::string> listOtherItemId;
    // The opponent has no balls to show: its list stays hidden for the game.
    bool otherListHidden = false;
    std::string SelectedItemID;

    // The chosen ball's card, marked in the current list.
    void SetSelectedCard(const std::string& itemId) {
        SelectedItemID = itemId;
        if (isMyTurnList)
            ownSelectedBallId = itemId;
        else
            SetOtherSelected(itemId);
    }
    // The opponent used up a ball: it leaves the opponent's list.
    void RemoveOtherUseBall(const std::string& deleteItemId, const std::string& defaultBall) {
        if (deleteItemId.empty()) return;
        std::vector<std::string> ids = listOtherItemId;
        for (auto it = ids.begin(); it != ids.end(); ++it)
            if (*it == deleteItemId) {
                ids.erase(it);
                break;
            }
        SetupOtherPlayerTemplate(ids, defaultBall);
    }

    // The opponent's list: its balls in rows of four, the given ball selected.
    BallScroller otherScroller;
    void SetupOtherPlayerTemplate(const std::vector<std::string>& ids,
                                  const std::string& defaultBall) {
        listOtherItemId = ids;
        otherListHidden = ids.empty();
        otherScroller = {};
        otherScroller.otherItemIds = ids;
        for (size_t i = 0; i < ids.size(); ++i) {
            if (i % 4 == 0) {
                auto row = std::make_shared<BallCellView>();
                row->onSelect = [this](const std::string& id) {
                    otherScroller.SelectedBallId = id;
                    otherSelectedBallId = id;
                };
                otherScroller.listCellView.push_back(row);
            }
            otherScroller.listCellView.back()->listGroup.push_back({ids[i]});
        }
        SetOtherSelected(defaultBall);
    }

private:
    void SetOtherSelected(const std::string& id) {
        otherScroller.SelectedBallId = id;
        otherSelectedBallId = id;
    }
    bool displayed = false;
};

}  // namespace Vantor::UI
