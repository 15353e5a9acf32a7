#pragma once
#include <functional>
#include <string>

#include "engine/scene/Object.h"
#include "engine/ui/ListCellView.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Vantor::UI {

// One mode card of the mode menu.
struct MenuData {
    std::string title;
    std::string runMode;
    std::string image;  // sprite name
};

class MenuCellView : public Engine::Cloneable<MenuCellView, Engine::ListCellView> {
public:
    using SelectedMenuDelegate = std::function<void(MenuCellView&, const MenuData&)>;

    MenuData _data;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Image> centerImage;
    SelectedMenuDelegate selected;

    virtual void SetData(const MenuData& data);
    // The cell's button.
    void OnSelected();

private:
    bool wired_ = false;
};

}  // namespace Vantor::UI
