#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/account/ItemDefine.h"
#include "services/backend/BackendRecords.h"

namespace Engine {
class GameObject;
class Image;
class Text;
class World;
}  // namespace Engine

// One row of the pack contents popup: the picture, name and count of one item of the pack
// on the left, its stats and an info bubble on the right, in the look of its kind.
class MegaDealPopupItem : public Engine::Component {
public:
    // The look of one kind of content ("avatar", "ball", "driver", "jewelry", "coin").
    struct MegaDealPopupItemData {
        std::string name;
        Engine::Ref<Engine::GameObject> groupLeft;
        Engine::Ref<Engine::Text> title;
        Engine::Ref<Engine::Image> icon;
        Engine::Ref<Engine::Text> count;
        Engine::Ref<Engine::GameObject> groupRight;
        Engine::Ref<Engine::Text> textDescKey;
        Engine::Ref<Engine::Text> textDescValue;
        Engine::Ref<Engine::GameObject> buttonInfo;
        Engine::Ref<Engine::Text> textTalk;
        Engine::Ref<Engine::GameObject> gameObjectTalk;
        Engine::Ref<Engine::Text> textJewelry;
        Engine::Ref<Engine::Text> textCoin;
    };
    // The stat lines of one item category: catalog keys, their names' text keys and the
    // formats of their values.
    struct MegaDealPopupDescData {
        std::string name;
        std::vector<std::string> listDesc{"WIND", "DISTANCE", "CONCENTRATION", "COINBONUS",
                                          "TIME", "BACKSPIN", "BUNKERIGNORE"};
        std::vector<std::string> listDescView = listDesc;
        std::vector<std::string> listDescValue{"{0} %",   "{0} %", "{0} %", "{0} %",
                                               "{0} SEC", "{0} %", "{0} %"};
    };

    std::vector<MegaDealPopupItemData> megaDealPopupItemDatas;
    std::vector<MegaDealPopupDescData> megaDealPopupDescDatas;  // by item category

    // A row `width` wide with a look for each kind, under `parent`.
    static MegaDealPopupItem* Build(Engine::World& world, Engine::GameObject* parent,
                                    Engine::Vector2 at, Engine::Vector2 size);

    void Show(const Services::CatalogItem* bundledItem);
    void BlankItem();
    static std::string GetKeyCategory(ItemDefine::ECategory category, bool isJewelry);
    MegaDealPopupItemData* GetItem(const std::string& key);
    void OnClickToggleTalk();
};
