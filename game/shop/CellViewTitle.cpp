/*
 * Fills the title row of a list from the data handed to it. Awake finds the two groups and their
 * labels by path. SetData then keeps the data, writes both labels through SetTexts and turns on
 * exactly one group. OnChanged runs SetTexts again on the kept data, so the texts follow a change
 * without a new SetData.
 */
#include "game/shop/CellViewTitle.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/shop/TitleShopData.h"
#include "game/texts/LanguageManager.h"

namespace {

// Gives null when the path does not exist; SetTexts skips a null label, so a row without one of
// the groups still works.
Engine::Text* TextAt(Engine::GameObject& root, const char* path) {
    Engine::GameObject* g = root.Find(path);
    return g ? g->GetComponent<Engine::Text>() : nullptr;
}

}  // namespace

void CellViewTitle::Awake() {
    gameObjectTitle = gameObject().Find("Title");
    titleText = TextAt(gameObject(), "Title/Text");
    gameObjectUnlimitdePack = gameObject().Find("UnlimitedPack");
    unlimitdePackText = TextAt(gameObject(), "UnlimitedPack/Text");
}

void CellViewTitle::SetData(int dataIndex, std::shared_ptr<Vantor::UI::ShopData> data) {
    CellView::SetData(dataIndex, data);
    // Data of another kind casts to null: the title label then keeps its old text, and isTime
    // counts as false, which shows the plain title group.
    _TitleData = std::dynamic_pointer_cast<TitleShopData>(std::move(data));
    SetTexts();
    const bool isTime = _TitleData && _TitleData->isTime;
    if (gameObjectTitle) gameObjectTitle->SetActive(!isTime);
    if (gameObjectUnlimitdePack) gameObjectUnlimitdePack->SetActive(isTime);
}

void CellViewTitle::OnChanged() {
    SetTexts();
}

void CellViewTitle::SetTexts() {
    LanguageManager* language = LanguageManager::Instance();
    const SystemLanguage code = language->Language();
    auto look = [&](Engine::Text* label, const std::string& key) {
        if (!label) return;
        label->text = language->GetUIText(key);
        // A language with no entry in textInfo yields null and 0, so the label keeps the font and
        // size it already has.
        if (auto font = GetFont(code)) label->font = font;
        if (int size = GetFontSize(code); size > 0) label->fontSize = size;
    };
    if (_TitleData) {
        // The golf-tee section's key is written without its blank.
        const std::string& title = _TitleData->title;
        look(titleText.Get(), title == "GOLF TEE" ? std::string("GOLFTEE") : title);
    }
    // The key is fixed, so this label is written even when there is no title data.
    look(unlimitdePackText.Get(), "30_UNLIMITED_PACK");
}

std::shared_ptr<Engine::Font> CellViewTitle::GetFont(SystemLanguage language) const {
    for (const TextInfo& info : textInfo)
        if (info.language == language) return info.font;
    return nullptr;
}

int CellViewTitle::GetFontSize(SystemLanguage language) const {
    for (const TextInfo& info : textInfo)
        if (info.language == language) return info.fontSize;
    return 0;
}
