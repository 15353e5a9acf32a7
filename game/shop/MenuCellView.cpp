#include "game/shop/MenuCellView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vantor::UI {

namespace {

// A cell copied from its template still points at the template's parts: take
// this cell's own part of the same name instead.
template <class T>
void OwnPart(Engine::Component& cell, Engine::Ref<T>& part) {
    T* p = part.Get();
    if (!p) return;
    for (Engine::GameObject* g = &p->gameObject(); g; g = g->parent())
        if (g == &cell.gameObject()) return;
    // On the template's own object: this cell's own object.
    if (p->gameObject().template GetComponent<MenuCellView>()) {
        part = cell.GetComponent<T>();
        return;
    }
    for (T* mine : cell.gameObject().GetComponentsInChildren<T>(true))
        if (mine->gameObject().name == p->gameObject().name) {
            part = mine;
            return;
        }
}

}  // namespace

void MenuCellView::SetData(const MenuData& data) {
    OwnPart(*this, titleText);
    OwnPart(*this, centerImage);
    _data = data;
    // A copy's button starts without listeners: the tap is wired on the first fill.
    if (!wired_)
        if (auto* button = GetComponent<Engine::Button>()) {
            Engine::Ref<MenuCellView> self(this);
            button->onClick.Add([self] {
                if (self) self->OnSelected();
            });
            wired_ = true;
        }
    if (titleText) titleText->text = data.title;
    if (centerImage) centerImage->sprite = data.image;
}

void MenuCellView::OnSelected() {
    if (selected) selected(*this, _data);
}

}  // namespace Vantor::UI
