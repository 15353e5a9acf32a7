/*
 * Runs a game world frame by frame and owns its objects, systems, routines and data folder. Step
 * advances the clocks, starts new components, catches up on physics steps, delivers queued work,
 * runs the updates and ends with destruction, scene loads and saving. Components enter and leave
 * the call lists through MakeLive and MakeDead, which leave null slots behind so that loops by
 * index stay valid; EndOfFrame closes the gaps. Changes to the object tree call StructureChanged,
 * which outdates cached lookups. Code that calls into components opens a Scope so that
 * World::Current() finds this World.
 */
#include "engine/scene/World.h"

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/files/DataFolder.h"
#include "engine/prefs/Preferences.h"

namespace Engine {

namespace {
// One per thread, so Worlds stepped on different threads don't see each other as current.
thread_local World* tCurrent = nullptr;

// The process id separates running processes and the counter separates Worlds within one process.
std::string MakeTempDataFolder(const std::string& name) {
    static std::atomic<unsigned> counter{0};
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto p = base / ("golf-" + name + "-" + std::to_string(::getpid()) + "-" +
                         std::to_string(counter++));
        std::error_code ec;
        // create_directories returns true only when it made the folder, so a leftover one of the
        // same name is passed over and the next number tried.
        if (std::filesystem::create_directories(p, ec)) return p.string();
    }
}
}  // namespace

World::World() : World(Options{}) {}

World::World(Options options)
    : options_(std::move(options)),
      routines_([this](const std::string& m) { log.Error(m); }),
      sceneManager_(*this) {
    random.Seed(options_.seed);
    if (options_.dataFolder.empty()) {
        dataPath_ = MakeTempDataFolder(options_.name);
        // Marks the folder as made here. The destructor deletes only such a folder, never one
        // given in the options.
        ownsDataPath_ = true;
    } else {
        dataPath_ = options_.dataFolder;
    }
    // Preferences is built on the data folder, so the folder has to come first.
    dataFolder_ = std::make_unique<DataFolder>(dataPath_, log);
    prefs_ = std::make_unique<Preferences>(*dataFolder_, log);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    active_ = std::make_unique<Scene>("");
}

// Objects go first, while the systems they may use in OnDisable and OnDestroy still exist.
// Preferences are saved after both, to catch late changes, and before the folder may be removed.
World::~World() {
    Scope scope(*this);
    tearingDown_ = true;
    UnloadScene(*active_);
    UnloadScene(*persistent_);
    systems_.clear();
    systemIndex_.clear();
    prefs_->SaveIfDirty();
    if (ownsDataPath_) {
        // Taking an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dataPath_, ec);
    }
}

World& World::Current() {
    if (!tCurrent) {
        std::fputs("World::Current() used while no World is being stepped\n", stderr);
        std::abort();
    }
    return *tCurrent;
}

World* World::CurrentOrNull() {
    return tCurrent;
}

// Remembers the World that was current, so scopes can nest, even across Worlds, and each one
// restores what it found.
World::Scope::Scope(World& w) : previous_(tCurrent) {
    tCurrent = &w;
}
World::Scope::~Scope() {
    tCurrent = previous_;
}

RoutineClock World::routineClock() const {
    return {time.time, time.unscaledTime, time.frameCount};
}

// Numbers are shared by the whole process while each World has its own tables, so a World's tables
// may have gaps for slots it hasn't used.
size_t World::NextTypeSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

// systems_ owns the system and stays sorted by Order(); systemIndex_ holds a plain pointer for
// direct access by slot. upper_bound puts equals in order of arrival: adding a second 10 to {10,
// 20} places it between them.
void World::AddSystem(size_t slot, std::unique_ptr<WorldSystem> system) {
    if (slot >= systemIndex_.size()) systemIndex_.resize(slot + 1, nullptr);
    systemIndex_[slot] = system.get();
    auto at = std::upper_bound(systems_.begin(), systems_.end(), system->Order(),
                               [](int order, const auto& s) { return order < s->Order(); });
    systems_.insert(at, std::move(system));
}

// ---- the loop --------------------------------------------------------------

template <class Method>
void World::CallEach(Component::Call call, Method method) {
    std::vector<Component*>& members = calls_[call].members;
    for (size_t i = 0, n = members.size(); i < n; ++i) {
        Component* c = members[i];
        if (!c || !c->started_) continue;
        (c->*method)();
        // Still here (a component made dead leaves a null behind), and it ran
        // the base version: the World stops calling it.
        if (members[i] == c && !c->Wants(call)) DropCall(*c, call);
    }
}

// Safe to repeat: the index is checked against the slot before it is cleared, so the count drops
// once per entry. The slot is nulled, not erased, because CallEach may be walking this list.
void World::DropCall(Component& c, Component::Call call) {
    CallList& list = calls_[call];
    int& index = c.callIndex_[call];
    if (index >= 0 && index < static_cast<int>(list.members.size()) &&
        list.members[index] == &c) {
        list.members[index] = nullptr;
        --list.count;
    }
    index = -1;
}

void World::Step(float deltaTime) {
    Scope scope(*this);
    if (deltaTime < 0) deltaTime = 0;
    ++time.frameCount;
    time.unscaledDeltaTime = deltaTime;
    time.unscaledTime += deltaTime;
    time.realtimeSinceStartup += deltaTime;
    // A long frame is cut before scaling. At the default settings a 1 s frame adds 1/3 s of game
    // time, while the unscaled clocks still advance by the full second.
    float scaled = std::min(deltaTime, time.maximumDeltaTime) * time.timeScale;
    time.deltaTime = scaled;
    time.time += scaled;

    RunPendingStarts();

    // Physics steps catch up with the frame's game time.
    accumulator_ += scaled;
    const double step = time.fixedDeltaTime;
    // The small tolerance lets a step run when rounding leaves the sum just short, and step > 0
    // prevents an endless loop. With 1/3 s in an empty accumulator and steps of 0.02, 16 steps run
    // and about 0.013 s carries over.
    while (step > 0 && accumulator_ + 1e-9 >= step) {
        accumulator_ -= step;
        FixedStep();
    }

    dispatcher.Deliver(time.unscaledTime);

    // Physics steps and delivered work may have made components live; they start now so that they
    // take part in this frame's Update.
    RunPendingStarts();
    CallEach(Component::kUpdateCall, &Component::Update);
    routines_.TickFrame(routineClock());
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Frame(time.deltaTime);
    CallEach(Component::kLateUpdateCall, &Component::LateUpdate);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateFrame(time.deltaTime);

    EndOfFrame();
}

void World::FixedStep() {
    // The frame's values are put aside and restored below, because Update and the systems' Frame
    // in the same Step need them again.
    float frameDelta = time.deltaTime;
    double frameTime = time.time;
    time.inFixedStep = true;
    time.fixedTime += time.fixedDeltaTime;
    time.deltaTime = time.fixedDeltaTime;
    time.time = time.fixedTime;
    ++time.fixedStepCount;

    RunPendingStarts();
    CallEach(Component::kFixedUpdateCall, &Component::FixedUpdate);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(time.fixedDeltaTime);
    routines_.TickFixed(routineClock());

    time.inFixedStep = false;
    time.deltaTime = frameDelta;
    time.time = frameTime;
}

// Walks by index because Start may grow the list. MakeDead nulls entries of components disabled
// while waiting; they queue again when next made live.
void World::RunPendingStarts() {
    // Start may enable further components; they join this same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c || c->started_ || !c->live_) continue;
        // Set before the call, so a component that disables and enables itself inside Start isn't
        // queued a second time.
        c->started_ = true;
        c->Start();
        sceneManager_.KeepAliveIfDue();
    }
    pendingStart_.clear();
}

void World::EndOfFrame() {
    // Destroy what is due; destruction may queue more for this same pass.
    for (size_t i = 0; i < pendingDestroy_.size();) {
        // Copied, because the entry is erased before the target is destroyed and destruction may
        // grow the vector.
        PendingDestroy d = pendingDestroy_[i];
        // The target may already have died with its parent or by an earlier request, so the flag
        // is checked before the pointer is used.
        if (!*d.alive) {
            pendingDestroy_.erase(pendingDestroy_.begin() + i);
            continue;
        }
        // Due times are in game time, so a delayed destruction doesn't advance while timeScale is
        // 0.
        if (d.at > time.time) {
            ++i;
            continue;
        }
        pendingDestroy_.erase(pendingDestroy_.begin() + i);
        if (d.isObject)
            DestroyObjectNow(static_cast<GameObject*>(d.target));
        else
            DestroyComponentNow(static_cast<Component*>(d.target));
    }
    sceneManager_.EndOfFrame();
    // Gaps are closed only when fewer than half the slots are in use: of 100 slots, 49 live ones
    // trigger it and 50 don't. The stored indices must be renewed at once, since MakeDead and
    // DropCall find their slots by them.
    if (liveCount_ * 2 < live_.size()) {
        std::erase(live_, nullptr);
        for (size_t i = 0; i < live_.size(); ++i) live_[i]->liveIndex_ = static_cast<int>(i);
    }
    for (int k = 0; k < Component::kCalls; ++k) {
        CallList& list = calls_[k];
        if (list.count * 2 >= list.members.size()) continue;
        std::erase(list.members, nullptr);
        for (size_t i = 0; i < list.members.size(); ++i)
            list.members[i]->callIndex_[k] = static_cast<int>(i);
    }
    // Changes made during the frame are gathered into at most one save here.
    prefs_->SaveIfDirty();
}

void World::KeepAlive() {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->KeepAlive();
}

void World::RunFrames(int frames, float deltaTime) {
    for (int i = 0; i < frames; ++i) Step(deltaTime);
}

// The margin keeps rounding from adding an extra frame. deltaTime must be above 0, since the loop
// ends only when the unscaled clock gets there.
void World::RunFor(float seconds, float deltaTime) {
    double end = time.unscaledTime + seconds - 1e-9;
    while (time.unscaledTime < end) Step(deltaTime);
}

// The condition is tested before the first step and again after the last, so one that comes true
// on the final step still counts. It runs inside a Scope and may use World::Current().
bool World::RunUntil(const std::function<bool()>& done, float maxSeconds, float deltaTime) {
    double end = time.unscaledTime + maxSeconds;
    while (true) {
        {
            Scope scope(*this);
            if (done()) return true;
        }
        if (time.unscaledTime >= end) return false;
        Step(deltaTime);
    }
}

// Tells live components only when the state really changes. Ones made live by a callback lie
// beyond n and aren't told.
void World::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    Scope scope(*this);
    for (size_t i = 0, n = live_.size(); i < n; ++i)
        if (Component* c = live_[i]) c->OnApplicationPause(paused);
    if (paused) prefs_->SaveIfDirty();
}

// Only the first call has an effect. It notifies and saves but doesn't stop the stepping itself.
void World::Quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    Scope scope(*this);
    for (size_t i = 0, n = live_.size(); i < n; ++i)
        if (Component* c = live_[i]) c->OnApplicationQuit();
    prefs_->SaveIfDirty();
}

// ---- lifecycle ---------------------------------------------------------------

void World::OnComponentAttached(Component& c) {
    // On an inactive object nothing happens yet; ObjectActivated wakes the component later.
    if (c.gameObject_->activeInHierarchy()) Activate(c);
}

// Awake runs once in a component's life, even if the component is disabled; OnEnable runs each
// time it becomes live. The awakened_ flag is set first so that Awake can't be entered again from
// within itself.
void World::Activate(Component& c) {
    Scope scope(*this);
    if (!c.awakened_) {
        c.awakened_ = true;
        c.Awake();
        // Awake may have deactivated or destroyed the object.
        if (!c.gameObject_->activeInHierarchy()) return;
    }
    // live_ is tested again because Awake may already have enabled the component through a nested
    // call.
    if (c.enabled_ && !c.live_) {
        MakeLive(c);
        c.OnEnable();
    }
}

void World::Deactivate(Component& c) {
    if (!c.live_) return;
    Scope scope(*this);
    // Taken off the lists before OnDisable, so a nested Deactivate returns at once and OnDisable
    // can't be called twice.
    MakeDead(c);
    c.OnDisable();
}

// Joins only the lists of calls it still wants. A component enabled again goes to the end of each
// list, so its place in the update order may change.
void World::MakeLive(Component& c) {
    c.live_ = true;
    c.liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(&c);
    ++liveCount_;
    for (int k = 0; k < Component::kCalls; ++k) {
        const auto call = static_cast<Component::Call>(k);
        if (!c.Wants(call)) continue;
        c.callIndex_[k] = static_cast<int>(calls_[k].members.size());
        calls_[k].members.push_back(&c);
        ++calls_[k].count;
    }
    // Start runs once only, so a component enabled again after it isn't queued.
    if (!c.started_) pendingStart_.push_back(&c);
}

void World::MakeDead(Component& c) {
    c.live_ = false;
    if (c.liveIndex_ >= 0 && c.liveIndex_ < static_cast<int>(live_.size()) &&
        live_[c.liveIndex_] == &c)
        live_[c.liveIndex_] = nullptr;
    c.liveIndex_ = -1;
    --liveCount_;
    for (int k = 0; k < Component::kCalls; ++k) DropCall(c, static_cast<Component::Call>(k));
    std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
}

void World::ObjectActivated(GameObject& g) {
    for (size_t i = 0; i < g.components_.size(); ++i) {
        // Waking one component may deactivate the object, which must leave the remaining ones
        // asleep.
        if (!g.activeInHierarchy()) return;
        Activate(*g.components_[i]);
    }
}

void World::ObjectDeactivated(GameObject& g) {
    for (size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        // Stopped for each component, even one that is disabled and that Deactivate would skip.
        routines_.StopAll(&c);
        Deactivate(c);
    }
}

// ---- objects -----------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name, GameObject* parent) {
    // Scene builders create many objects in one go, so creation is a regular point at which to
    // keep links alive during a load.
    sceneManager_.KeepAliveIfDue();
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* g = owned.get();
    StructureChanged();
    if (parent) {
        g->parent_ = parent;
        parent->children_.push_back(std::move(owned));
        g->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        // Only a root is given a scene here; a child's is found by climbing to its root. During a
        // load active_ is already the new scene, so a builder's roots land there.
        g->scene_ = active_.get();
        active_->roots_.push_back(std::move(owned));
        g->activeInHierarchy_ = true;
    }
    return g;
}

// Takes the object and its tree out of the owning list and hands them to the caller; dropping the
// result destroys them. An object with neither parent nor scene is searched for among its own
// children, where it can't be, so null is returned.
std::unique_ptr<GameObject> World::Detach(GameObject* object) {
    StructureChanged();
    auto& list = object->parent_ ? object->parent_->children_
                                 : (object->scene_ ? object->scene_->roots_ : object->children_);
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == object) {
            auto owned = std::move(*it);
            list.erase(it);
            return owned;
        }
    return nullptr;
}

void World::Destroy(GameObject* object, float delaySeconds) {
    if (!object || object->destroyQueued_) return;
    // Only an immediate request blocks later ones. After Destroy(x, 5), a plain Destroy(x) still
    // removes x this frame, and the life flag then drops the delayed entry.
    if (delaySeconds <= 0) object->destroyQueued_ = true;
    pendingDestroy_.push_back({object, true, object->AliveFlag(), time.time + delaySeconds});
}

void World::Destroy(Component* component) {
    if (!component) return;
    pendingDestroy_.push_back({component, false, component->AliveFlag(), time.time});
}

// Doesn't wait for the end of the frame: on return, pointers to the object, its children and their
// components are dangling.
void World::DestroyImmediate(GameObject* object) {
    if (object) DestroyObjectNow(object);
}

void World::DestroyObjectNow(GameObject* object) {
    Scope scope(*this);
    // Disable the whole tree first, then tell every component it is going.
    object->ForEachInHierarchy([&](GameObject& g) {
        for (size_t i = 0; i < g.components_.size(); ++i) {
            routines_.StopAll(g.components_[i].get());
            Deactivate(*g.components_[i]);
        }
    });
    object->ForEachInHierarchy([&](GameObject& g) {
        for (size_t i = 0; i < g.components_.size(); ++i) {
            Component& c = *g.components_[i];
            // A component whose object was never active had no Awake, so it gets no OnDestroy
            // either.
            if (c.awakened_) c.OnDestroy();
        }
    });
    // Done after the callbacks, which may still look components up, and before the memory goes,
    // since Matches reads the component's type.
    if (!registries_.empty())
        object->ForEachInHierarchy([&](GameObject& g) {
            for (size_t i = 0; i < g.components_.size(); ++i) Unregistered(*g.components_[i]);
        });
    std::unique_ptr<GameObject> owned = Detach(object);
    // `owned` goes out of scope here: the tree and its life flags die with it.
}

void World::DestroyComponentNow(Component* component) {
    Scope scope(*this);
    GameObject& g = *component->gameObject_;
    routines_.StopAll(component);
    Deactivate(*component);
    if (component->awakened_) component->OnDestroy();
    auto it = std::find_if(g.components_.begin(), g.components_.end(),
                           [&](const auto& c) { return c.get() == component; });
    if (it != g.components_.end()) {
        Unregistered(*component);
        // found_ is emptied before the component dies, and again after erase has run its
        // destructor, so that no pointer to it remains.
        g.found_.clear();
        g.components_.erase(it);
        g.found_.clear();
    }
    StructureChanged();
}

// Takes the front root each time instead of iterating, because OnDestroy may add or remove roots
// while the loop runs.
void World::UnloadScene(Scene& scene) {
    while (!scene.roots_.empty()) DestroyObjectNow(scene.roots_.front().get());
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    // Moving the root keeps the tree whole, but its other children survive scene loads as well.
    if (root != object)
        log.Warning("DontDestroyOnLoad only works for root objects; moving its root");
    if (root->scene_ == persistent_.get()) return;
    auto owned = Detach(root);
    if (!owned) return;
    root->scene_ = persistent_.get();
    persistent_->roots_.push_back(std::move(owned));
    StructureChanged();
}

// Copies depth first, parent before children, so each child copy has a parent to join. A component
// that can't be cloned is left out with a warning and the rest of the tree is still copied.
GameObject* World::CloneTree(const GameObject& original, GameObject* parent) {
    GameObject* copy = CreateGameObject(original.name, parent);
    copy->tag = original.tag;
    copy->layer = original.layer;
    copy->activeSelf_ = original.activeSelf_;
    copy->activeInHierarchy_ = false;  // callbacks wait until the whole tree exists
    copy->transform_.SetLocalPosition(original.transform_.localPosition());
    copy->transform_.SetLocalRotation(original.transform_.localRotation());
    copy->transform_.SetLocalScale(original.transform_.localScale());
    for (auto& c : original.components_) {
        std::unique_ptr<Component> cc = c->Clone();
        if (!cc) {
            log.Warning("Instantiate: a component of '" + original.name + "' cannot be copied");
            continue;
        }
        cc->gameObject_ = copy;
        copy->components_.push_back(std::move(cc));
        copy->found_.clear();
        Registered(*copy->components_.back());
        StructureChanged();
    }
    for (auto& child : original.children_) CloneTree(*child, copy);
    return copy;
}

// Name, active state and pose are set before UpdateActiveInHierarchy, so callbacks it sets off see
// the finished tree in its final place. Position and rotation are in world space, even with a
// parent given.
GameObject* World::Instantiate(const GameObject& original, const InstantiateOptions& options) {
    Scope scope(*this);
    GameObject* copy = CloneTree(original, options.parent);
    copy->name = original.name + "(Clone)";
    if (options.active) copy->activeSelf_ = *options.active;
    if (options.position) copy->transform_.SetPosition(*options.position);
    if (options.rotation) copy->transform_.SetRotation(*options.rotation);
    bool parentActive = options.parent ? options.parent->activeInHierarchy_ : true;
    copy->UpdateActiveInHierarchy(parentActive);
    return copy;
}

// ---- lookups -------------------------------------------------------------------

const std::vector<void*>& World::Lookup(size_t slot, bool includeInactive, Caster cast) {
    auto& lookups = lookups_[includeInactive ? 1 : 0];
    if (slot >= lookups.size()) lookups.resize(slot + 1);
    CachedLookup& cached = lookups[slot];
    if (cached.filled && cached.at == structureChanges_) return cached.found;
    TypeRegistry& registry = RegistryFor(slot, cast);
    // The members a walk of the loaded scenes would reach, in its order.
    std::vector<Component*> reached;
    for (Component* c : registry.members) {
        // When inactive objects are excluded the climb stops at the first inactive one, which the
        // next test rejects; otherwise it ends at the root, where the scene is stored.
        const GameObject* g = c->gameObject_;
        while (g && (includeInactive || g->activeInHierarchy_) && g->parent_) g = g->parent_;
        if (!g || (!includeInactive && !g->activeInHierarchy_)) continue;
        // Leaves out trees in neither scene, such as those of an old scene while it is being
        // unloaded.
        if (g->scene_ == active_.get() || g->scene_ == persistent_.get()) reached.push_back(c);
    }
    if (reached.size() > 1) {
        std::vector<std::pair<std::vector<int>, Component*>> ordered;
        ordered.reserve(reached.size());
        for (Component* c : reached) ordered.emplace_back(LookupOrderOf(*c), c);
        std::sort(ordered.begin(), ordered.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < ordered.size(); ++i) reached[i] = ordered[i].second;
    }
    cached.found.clear();
    // The cast turns the component into the requested type's pointer, which may be a different
    // address under multiple inheritance.
    for (Component* c : reached) cached.found.push_back(registry.cast(c));
    cached.at = structureChanges_;
    cached.filled = true;
    return cached.found;
}

// Built on the first request for a type by walking both scenes, inactive objects included. From
// then on Registered and Unregistered keep it current, so later lookups need no walk.
World::TypeRegistry& World::RegistryFor(size_t slot, Caster cast) {
    if (slot >= registries_.size()) registries_.resize(slot + 1);
    TypeRegistry& registry = registries_[slot];
    // A set cast doubles as the mark that this registry has been filled.
    if (registry.cast) return registry;
    registry.cast = cast;
    VisitObjects(
        [&](GameObject& g) {
            for (auto& c : g.components_)
                if (registry.Matches(*c)) registry.members.push_back(c.get());
            return true;
        },
        true);
    return registry;
}

// Whether the cast succeeds depends only on the component's class, so it is tried once per class
// and the answer remembered.
bool World::TypeRegistry::Matches(Component& c) {
    auto [at, fresh] = matches.try_emplace(&typeid(c), false);
    if (fresh) at->second = cast(&c) != nullptr;
    return at->second;
}

void World::Registered(Component& c) {
    for (TypeRegistry& registry : registries_)
        if (registry.cast && registry.Matches(c)) registry.members.push_back(&c);
}

void World::Unregistered(Component& c) {
    for (TypeRegistry& registry : registries_)
        if (registry.cast && registry.Matches(c)) std::erase(registry.members, &c);
}

// Makes a key that sorts components as VisitObjects would reach them. Component 1 of the first
// child of the third root in the active scene gives {0, 3, 1, 0, 1}: scene, root 2 + 1, child 0 +
// 1, own components, index. The root's own components start {0, 3, 0} and so come first.
std::vector<int> World::LookupOrderOf(const Component& c) const {
    // Built from the component up, then turned round. Objects count from 1 so
    // that an object's own components (0) come before its children's.
    const GameObject& owner = *c.gameObject_;
    std::vector<int> order;
    for (size_t i = 0; i < owner.components_.size(); ++i)
        if (owner.components_[i].get() == &c) order.push_back(static_cast<int>(i));
    order.push_back(0);
    const GameObject* g = &owner;
    for (; g->parent_; g = g->parent_) order.push_back(g->GetSiblingIndex() + 1);
    order.push_back(g->GetSiblingIndex() + 1);
    order.push_back(g->scene_ == active_.get() ? 0 : 1);
    std::reverse(order.begin(), order.end());
    return order;
}

// Visits the active scene, then the persistent one, each parent before its children. Returning
// false from fn ends the whole walk; an inactive object hides its entire subtree unless
// includeInactive is set.
void World::VisitObjects(const std::function<bool(GameObject&)>& fn, bool includeInactive) {
    bool go = true;
    std::function<void(GameObject&)> walk = [&](GameObject& g) {
        if (!go || (!includeInactive && !g.activeInHierarchy_)) return;
        if (!fn(g)) {
            go = false;
            return;
        }
        for (size_t i = 0; i < g.children_.size() && go; ++i) walk(*g.children_[i]);
    };
    for (Scene* s : {active_.get(), persistent_.get()})
        for (size_t i = 0; i < s->roots_.size() && go; ++i) walk(*s->roots_[i]);
}

// Returns the first match in visiting order, or null; with duplicate names, the position in the
// tree decides.
GameObject* World::Find(std::string_view name) {
    GameObject* found = nullptr;
    VisitObjects([&](GameObject& g) {
        if (g.name == name) found = &g;
        return !found;
    });
    return found;
}

GameObject* World::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    VisitObjects([&](GameObject& g) {
        if (g.tag == tag) found = &g;
        return !found;
    });
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    VisitObjects([&](GameObject& g) {
        if (g.tag == tag) out.push_back(&g);
        return true;
    });
    return out;
}

// ---- log -----------------------------------------------------------------------

namespace Debug {
namespace {
// Messages logged outside any World go to stderr without their level. The length is passed because
// a string_view needn't end in a null character.
void Write(LogLevel level, std::string_view message) {
    if (World* w = World::CurrentOrNull())
        w->log.Write(level, message);
    else
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}
}  // namespace
void Log(std::string_view m) {
    Write(LogLevel::Info, m);
}
void LogWarning(std::string_view m) {
    Write(LogLevel::Warning, m);
}
void LogError(std::string_view m) {
    Write(LogLevel::Error, m);
}
}  // namespace Debug

// ---- time ----------------------------------------------------------------------

namespace Time {
// These readers go through World::Current(), so calling one outside a Scope aborts the program.
float deltaTime() {
    return World::Current().time.deltaTime;
}
float unscaledDeltaTime() {
    return World::Current().time.unscaledDeltaTime;
}
float fixedDeltaTime() {
    return World::Current().time.fixedDeltaTime;
}
// The clock is kept as a double and narrowed only here. Around 100000 s a float moves in steps of
// about 0.008 s, so long runs should measure short spans with deltaTime or the World's own clock.
float time() {
    return static_cast<float>(World::Current().time.time);
}
float unscaledTime() {
    return static_cast<float>(World::Current().time.unscaledTime);
}
float realtimeSinceStartup() {
    return static_cast<float>(World::Current().time.realtimeSinceStartup);
}
float timeScale() {
    return World::Current().time.timeScale;
}
// Negative scales become 0, so game time can stop but not run backwards. Step has already computed
// this frame's delta, so the new scale shows from the next Step.
void SetTimeScale(float s) {
    World::Current().time.timeScale = s < 0 ? 0 : s;
}
int frameCount() {
    return World::Current().time.frameCount;
}
}  // namespace Time

}  // namespace Engine
