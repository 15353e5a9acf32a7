/*
 * Builds a fixed number of inactive copies of a template in Awake and lends them out by switching
 * them on. A copy's active flag is the sole record of whether it is in use, so a borrower gives it
 * back by deactivating it. The lists objects and objComp run in parallel, and an index means the
 * same copy in both.
 */
#pragma once
#include <vector>

#include "engine/scene/World.h"

// A fixed set of copies of one template, handed out by activating them.
template <class T>
class ObjectPool : public Engine::Component {
public:
    // Makes `spawnNum` inactive copies of `spawnObject` when the pool wakes.
    ObjectPool(const Engine::GameObject& spawnObject, int spawnNum, Engine::Vector3 spawnPosition,
               Engine::Quaternion spawnRotation)
        : spawnObject_(&spawnObject),
          spawnNum_(spawnNum),
          position_(spawnPosition),
          rotation_(spawnRotation) {}

    // Until this has run objNum is 0, so IsOutRange rejects every index and Object returns null.
    void Awake() override {
        for (int i = 0; i < spawnNum_; ++i) {
            Engine::GameObject* copy = CreateObject(*spawnObject_, position_, rotation_);
            copy->SetActive(false);
            objects.push_back(copy);
            objComp.push_back(copy->GetComponent<T>());
        }
        objNum = spawnNum_;
    }

    // The first inactive copy, now active; null when all are in use.
    T* Object() {
        // Searches from index 0, so the lowest free copy goes out first; entries whose object is
        // gone are skipped.
        for (size_t i = 0; i < objects.size(); ++i) {
            Engine::GameObject* g = objects[i].Get();
            if (g && !g->activeSelf()) {
                g->SetActive(true);
                return objComp[i].Get();
            }
        }
        return nullptr;
    }
    void SetEnableAt(int index) { SetAt(index, true); }
    void SetDisableAt(int index) { SetAt(index, false); }
    void SetActiveAll(bool bActive) {
        for (auto& o : objects)
            if (Engine::GameObject* g = o.Get()) g->SetActive(bActive);
    }
    void Reset() { SetActiveAll(false); }
    // With objNum 5, indices 0 to 4 pass, while -1 and 5 are logged and reported as out of range.
    bool IsOutRange(int index) const {
        if (index >= 0 && index < objNum) return false;
        world().log.Info("[ObjectPool] Out range index");
        return true;
    }
    // The new object is not added to the lists; Awake does that itself.
    Engine::GameObject* CreateObject(const Engine::GameObject& spawnObj,
                                     Engine::Vector3 spawnPosition,
                                     Engine::Quaternion spawnRotation) {
        return world().Instantiate(spawnObj,
                                   {.position = spawnPosition, .rotation = spawnRotation});
    }

    std::vector<Engine::Ref<Engine::GameObject>> objects;
    std::vector<Engine::Ref<T>> objComp;
    int objNum = 0;

private:
    void SetAt(int index, bool active) {
        if (IsOutRange(index)) return;
        if (Engine::GameObject* g = objects[index].Get()) g->SetActive(active);
    }
    // Held as a plain pointer and read in Awake, so the template must still exist then.
    const Engine::GameObject* spawnObject_;
    int spawnNum_;
    Engine::Vector3 position_;
    Engine::Quaternion rotation_;
};
