#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Object.h"
#include "game/texts/TextInfo.h"
#include "game/ui/CellView.h"

namespace Engine {
class Font;
class GameObject;
class Text;
}  // namespace Engine
class TitleShopData;

// The title row of a bag section: the section's name, or the time section's title. A copy
// made by the list finds its labels (children "Title/Text" and "UnlimitedPack/Text") when
// it wakes.
class CellViewTitle : public Engine::Cloneable<CellViewTitle, Vantor::UI::CellView> {
public:
    std::shared_ptr<TitleShopData> _TitleData;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::GameObject> gameObjectTitle;
    Engine::Ref<Engine::Text> unlimitdePackText;
    Engine::Ref<Engine::GameObject> gameObjectUnlimitdePack;
    std::vector<TextInfo> textInfo;

    void Awake() override;
    void SetData(int dataIndex, std::shared_ptr<Vantor::UI::ShopData> data) override;
    void OnChanged() override;

    // The look of the first entry for the language: its font (none: keep) and size (0: keep).
    std::shared_ptr<Engine::Font> GetFont(SystemLanguage language) const;
    int GetFontSize(SystemLanguage language) const;

private:
    void SetTexts();
};
