#include "game/shop/CompanyPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/LoginManager.h"
#include "game/shop/ShopLayout.h"

namespace Vantor::UI {

namespace {

constexpr Engine::Color kNavy{0x1E / 255.f, 0x3A / 255.f, 0x5F / 255.f, 1};

}  // namespace

CompanyPopup* CompanyPopup::Build(Engine::World& world, Engine::GameObject* parent) {
    Engine::GameObject* root = ShopLayout::Fill(world, "CompanyPopup", parent);
    root->AddComponent<Engine::Image>()->color = Engine::Color::white();  // takes every tap
    auto* popup = root->AddComponent<CompanyPopup>();
    popup->isForceHide = false;
    ShopLayout::Picture(world, "Mark", root, {0, 120}, {420, 420}, "company_logo");
    Engine::Text* name = ShopLayout::Label(world, "Name", root, {0, -170}, {800, 120}, 88, kNavy);
    name->text = "VANTOR";
    name->fontStyle = Engine::Text::FontStyle::Bold;
    return popup;
}

void CompanyPopup::Initialize() {
    UIPopup::Initialize();
    const LoginManager* login = LoginManager::InstanceOrNull();
    if (login && !login->bCheckServer) Show(false);
}

}  // namespace Vantor::UI
