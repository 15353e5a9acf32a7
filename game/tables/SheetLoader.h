#pragma once
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace Engine {
class GameObject;
}

// Runs one table's download routine on a temporary scene object. The loaders
// of the three table groups share this base.
class SheetLoader : public Engine::Component {
public:
    std::string label;  // the table name
    int idx = 0;        // the table's position in its group

protected:
    template <class T>
    static void LoadAs(Engine::GameObject& target, int idx, const std::string& label,
                       Engine::Routine routine);
};

#include "engine/scene/GameObject.h"

template <class T>
void SheetLoader::LoadAs(Engine::GameObject& target, int idx, const std::string& label,
                         Engine::Routine routine) {
    T* loader = target.AddComponent<T>();
    loader->label = label;
    loader->idx = idx;
    loader->StartCoroutine(std::move(routine));
}
