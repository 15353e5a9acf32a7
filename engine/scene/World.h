#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Dispatcher.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/WorldSystem.h"

namespace Engine {

class DataFolder;
class Preferences;

struct InstantiateOptions {
    GameObject* parent = nullptr;
    std::optional<Vector3> position;  // world space
    std::optional<Quaternion> rotation;
    std::optional<bool> active;  // overrides the template's own flag
};

// One running device: its scenes, clocks, per-World statics, preferences,
// data folder, random source, log and main-thread dispatcher. Nothing is
// shared between two Worlds.
class World {
public:
    struct Options {
        std::string name = "device";
        std::string dataFolder;  // a folder path; empty: a fresh temporary folder
        uint32_t seed = 12345;
    };
    World();
    explicit World(Options options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The World being stepped on this thread.
    static World& Current();
    static World* CurrentOrNull();
    // Makes a World current outside Step (set-up code, tests).
    class Scope {
    public:
        explicit Scope(World& w);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        World* previous_;
    };

    // One frame of `deltaTime` seconds of real time.
    void Step(float deltaTime);
    // The headless driver: frames on a virtual clock.
    void RunFrames(int frames, float deltaTime = 1.f / 60.f);
    void RunFor(float seconds, float deltaTime = 1.f / 60.f);
    // Steps until `done` is true or `maxSeconds` have passed; true if done.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds,
                  float deltaTime = 1.f / 60.f);

    // Lets the systems keep their links alive in the middle of long work.
    void KeepAlive();

    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    const std::string& name() const { return options_.name; }
    TimeState time;
    Log log;
    Random random;
    Dispatcher dispatcher;
    SceneManager& sceneManager() { return sceneManager_; }
    DataFolder& dataFolder() { return *dataFolder_; }
    Preferences& prefs() { return *prefs_; }
    // The data folder's path.
    const std::string& dataPath() const { return dataPath_; }

    // Per-World replacement for static fields: one T per World, made on first use.
    template <class T>
    T& Statics() {
        const size_t slot = SlotOf<T>();
        if (slot < statics_.size() && statics_[slot])
            return static_cast<Holder<T>*>(statics_[slot].get())->value;
        // T's constructor may ask for statics of its own: make it first.
        auto made = std::make_unique<Holder<T>>();
        if (slot >= statics_.size()) statics_.resize(slot + 1);
        statics_[slot] = std::move(made);
        return static_cast<Holder<T>*>(statics_[slot].get())->value;
    }
    template <class T>
    T& GetSystem() {
        if (T* s = TryGetSystem<T>()) return *s;
        auto owned = std::make_unique<T>(*this);
        T* raw = owned.get();
        AddSystem(SlotOf<T>(), std::move(owned));
        return *raw;
    }
    template <class T>
    T* TryGetSystem() const {
        const size_t slot = SlotOf<T>();
        return slot < systemIndex_.size() ? static_cast<T*>(systemIndex_[slot]) : nullptr;
    }

    // Objects.
    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const InstantiateOptions& options = {});
    void Destroy(GameObject* object, float delaySeconds = 0);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);
    Scene& persistentScene() { return *persistent_; }
    Scene& activeScene() { return *active_; }

    // Lookups over the loaded scenes, in hierarchy order. The answer is kept
    // until the next change of the World's structure (objects, components,
    // parents, order or activity), so repeated lookups cost no walk.
    // Refilling after a change visits only the components of that type, which
    // the World keeps listed from their first lookup on.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) {
        const std::vector<void*>& found = Lookup(SlotOf<T>(), includeInactive, &CastTo<T>);
        return found.empty() ? nullptr : static_cast<T*>(found.front());
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        const std::vector<void*>& found = Lookup(SlotOf<T>(), includeInactive, &CastTo<T>);
        std::vector<T*> out;
        out.reserve(found.size());
        for (void* p : found) out.push_back(static_cast<T*>(p));
        return out;
    }
    GameObject* Find(std::string_view name);
    GameObject* FindWithTag(std::string_view tag);
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // Visits objects until `fn` returns false.
    void VisitObjects(const std::function<bool(GameObject&)>& fn, bool includeInactive = false);

    // Routines (used by Component).
    RoutineScheduler& routines() { return routines_; }
    RoutineClock routineClock() const;

    size_t liveComponentCount() const { return liveCount_; }
    // Counts every change of the World's structure; see FindObjectOfType.
    uint64_t structureChanges() const { return structureChanges_; }
    // Counts every change of a transform's local pose or parent; see
    // Transform::changeStamp.
    uint64_t transformChanges() const { return transformChanges_; }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class Transform;

    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder : HolderBase {
        T value{};
    };

    // A component as T*, turned to void*; null when it is no T.
    template <class T>
    static void* CastTo(Component* c) {
        return dynamic_cast<T*>(c);
    }
    using Caster = void* (*)(Component*);
    const std::vector<void*>& Lookup(size_t slot, bool includeInactive, Caster cast);
    // The components of a looked-up type on the objects of the World, in no
    // particular order; kept as components are attached and removed.
    struct TypeRegistry {
        Caster cast = nullptr;  // null: the type was never looked up
        std::vector<Component*> members;
        // Whether each most-derived type seen is of the type: one cast per
        // class instead of one per component attached or removed.
        std::unordered_map<const std::type_info*, bool> matches;
        bool Matches(Component& c);
    };
    TypeRegistry& RegistryFor(size_t slot, Caster cast);
    void Registered(Component& c);
    void Unregistered(Component& c);
    // Where a component stands in the lookup order: scene, sibling indices
    // from the root down, then its index on its object.
    std::vector<int> LookupOrderOf(const Component& c) const;

    // A small number for each type asked about, the same in every World: the
    // index of its statics, system and lookups.
    static size_t NextTypeSlot();
    template <class T>
    static size_t SlotOf() {
        static const size_t slot = NextTypeSlot();
        return slot;
    }
    void StructureChanged() { ++structureChanges_; }

    void AddSystem(size_t slot, std::unique_ptr<WorldSystem> system);
    void FixedStep();
    void RunPendingStarts();
    void EndOfFrame();

    // Lifecycle plumbing.
    void OnComponentAttached(Component& c);
    void Activate(Component& c);    // Awake if needed, then OnEnable when enabled
    void Deactivate(Component& c);  // OnDisable when live
    void MakeLive(Component& c);
    void MakeDead(Component& c);
    void ObjectActivated(GameObject& g);
    void ObjectDeactivated(GameObject& g);
    void DestroyObjectNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    std::unique_ptr<GameObject> Detach(GameObject* object);
    void UnloadScene(Scene& scene);
    GameObject* CloneTree(const GameObject& original, GameObject* parent);

    Options options_;
    std::string dataPath_;
    bool ownsDataPath_ = false;
    std::unique_ptr<DataFolder> dataFolder_;
    std::unique_ptr<Preferences> prefs_;
    RoutineScheduler routines_;
    SceneManager sceneManager_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;

    std::vector<Component*> live_;
    size_t liveCount_ = 0;
    // The live components that still want each per-frame call, in the order
    // they became live (the order of live_).
    struct CallList {
        std::vector<Component*> members;
        size_t count = 0;
    };
    CallList calls_[Component::kCalls];
    // Makes one per-frame call on each started member of its list.
    template <class Method>
    void CallEach(Component::Call call, Method method);
    void DropCall(Component& c, Component::Call call);
    std::vector<Component*> pendingStart_;
    struct PendingDestroy {
        Object* target;
        bool isObject;
        std::shared_ptr<bool> alive;
        double at;
    };
    std::vector<PendingDestroy> pendingDestroy_;

    std::vector<std::unique_ptr<HolderBase>> statics_;  // by slot
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemIndex_;  // by slot

    uint64_t transformChanges_ = 0;
    uint64_t structureChanges_ = 0;
    struct CachedLookup {
        bool filled = false;
        uint64_t at = 0;
        std::vector<void*> found;
    };
    std::vector<CachedLookup> lookups_[2];  // by slot: active objects only, all
    std::vector<TypeRegistry> registries_;  // by slot
    double accumulator_ = 0;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
};

// The game's log calls, written to the current World's log.
namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
}  // namespace Debug

}  // namespace Engine
