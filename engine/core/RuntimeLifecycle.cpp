// The runtime's own making and teardown, and the objects' lifecycle: creation, activation and deactivation
// with their creation, enable and disable steps, and deferred destruction.
#include "engine/core/Application.h"
#include "engine/core/CallGuarded.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/task/Delays.h"

#include <algorithm>

namespace engine {

namespace {
// Holds a handle over the wait, not a reference: if the object has gone by then, Get gives null
// and the task ends quietly. Otherwise the object is queued like any other Destroy.
Task<> DestroyLater(Handle<SceneObject> target, int64_t milliseconds) {
    co_await DelayMilliseconds(milliseconds);
    if (SceneObject* object = target.Get()) {
        object->GetRuntime().Destroy(*object);
    }
}
} // namespace

// previous_ takes the running runtime before the body replaces it, so runtimes nest like a stack.
// They must end in the reverse order of their making, since the destructor puts previous_ back
// unconditionally.
Runtime::Runtime(RuntimeSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed), previous_(current_) {
    // Set before PublishClock, which copies the clocks only for the current runtime.
    current_ = this;
    PublishClock();
    dataDirectory_ = ResolveDataDirectory(settings_.dataDirectory);
    scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
    activeScene_ = scenes_.back().get();
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
    keptScene_ = scenes_.back().get();
}

Runtime::~Runtime() {
    // Waiting tasks first (their frames may hold handles), then the objects, then the systems that the
    // objects' components were registered with.
    scheduler_.Clear();
    detail::PromiseBase::DestroyAllSuspended();
    // These lists hold plain pointers to components, so they are emptied before objects_ frees
    // what they point at.
    components_.clear();
    steps_.Clear();
    startQueue_.clear();
    objects_.clear();
    systems_.clear();
    // Handed back last, so that code run by the teardown above still finds this runtime through
    // Current().
    current_ = previous_;
    currentClock_ = current_ != nullptr ? current_->clock_ : FrameClock{};
}

void Runtime::ThrowNoRuntime() {
    throw InvalidOperationError("no runtime is running");
}

// ---------------------------------------------------------------- objects

SceneObject& Runtime::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this)));
    SceneObject& object = *objects_.back();
    object.SetName(std::move(name));
    // The parent link is made in both directions before RefreshActivation, which reads it: under
    // an inactive parent the new object stays inactive.
    if (parent != nullptr) {
        object.transform_->parent_ = parent;
        parent->children_.push_back(object.transform_);
    } else {
        SetRoot(object, activeScene_);
    }
    RefreshActivation(object);
    return object;
}

// Marks and queues; the object keeps working until DestroyPending runs. The flag keeps a second
// call from queueing it twice.
void Runtime::Destroy(SceneObject& object) {
    if (object.pendingDestroy_) {
        return;
    }
    object.pendingDestroy_ = true;
    destroyObjects_.push_back(&object);
}

void Runtime::Destroy(Component& component) {
    if (&component == component.owner_->transform_) {
        throw InvalidOperationError("a transform is destroyed with its object, not alone");
    }
    if (component.pendingDestroy_) {
        return;
    }
    component.pendingDestroy_ = true;
    destroyComponents_.push_back(&component);
}

void Runtime::Destroy(SceneObject& object, float delaySeconds) {
    FireAndForget(DestroyLater(Handle<SceneObject>(&object), SecondsToMilliseconds(delaySeconds)));
}

// Works in rounds. Each round takes both queues, handles whole objects first and then single
// components, and gives each its disable step before its destroy step. Memory is not released
// here: dead_ is set and FreeDestroyed does the rest.
void Runtime::DestroyPending() {
    if (destroyObjects_.empty() && destroyComponents_.empty()) {
        return; // most frames destroy nothing
    }
    // Destruction steps may destroy more; keep going until nothing is left.
    auto tree = objectScratch_.Borrow();
    // The queues are swapped into borrowed lists, so a step that calls Destroy fills the emptied
    // queues for the next round and does not disturb the lists being walked.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto objects = objectScratch_.Borrow();
        objects->swap(destroyObjects_);
        auto components = componentScratch_.Borrow();
        components->swap(destroyComponents_);
        for (SceneObject* object : *objects) {
            // Already handled as part of another tree, as when a parent and its child are both
            // destroyed in one frame.
            if (object->dead_) {
                continue;
            }
            Deactivate(*object);
            tree->clear();
            // Inactive members are collected too, since they die with the root. Those whose
            // creation step has not run get no destroy step, by the awoken_ test below.
            CollectTree(*object, *tree, false);
            for (SceneObject* member : *tree) {
                for (const auto& c : member->components_) {
                    if (c->awoken_ && !c->dead_ && c.get() != member->transform_) {
                        CallGuarded([&] { c->OnDestroy(); });
                    }
                }
            }
            // A root leaves its scene's list when the memory goes (one pass for many roots).
            if (object->transform_->parent_ != nullptr) {
                object->transform_->DetachFromParent();
            }
            // A second pass, so that during the destroy steps above no member of the tree has yet
            // been marked dead by this walk.
            for (SceneObject* member : *tree) {
                member->dead_ = true;
                for (const auto& c : member->components_) {
                    MarkDead(*c);
                }
            }
            anyFreed_ = true;
        }
        for (Component* component : *components) {
            if (component->dead_) {
                continue;
            }
            if (component->owner_->activeInHierarchy_) {
                CallDisable(*component);
            }
            if (component->awoken_) {
                CallGuarded([&] { component->OnDestroy(); });
            }
            MarkDead(*component);
            anyFreed_ = true;
        }
    }
}

// Releases what DestroyPending marked. The tests read dead_ through plain pointers, so each list
// of such pointers is cleaned while its targets still exist, and the owning lists drop them
// afterwards.
void Runtime::FreeDestroyed() {
    if (!anyFreed_) {
        return;
    }
    anyFreed_ = false;
    auto isDead = [](const Component* c) {
        return c->dead_;
    };
    components_.erase(std::remove_if(components_.begin(), components_.end(), isDead), components_.end());
    steps_.CompactSparse();
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), isDead), startQueue_.end());
    // Objects that are dead themselves are skipped, as their components go with them when objects_
    // is cleaned.
    for (const auto& object : objects_) {
        if (!object->dead_) {
            auto& list = object->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return c->dead_; }),
                       list.end());
        }
    }
    auto isDeadObject = [](const SceneObject* o) {
        return o->dead_;
    };
    // Roots must leave their scenes before objects_ frees them, or the scenes would keep dangling
    // pointers.
    for (const auto& scene : scenes_) {
        auto& roots = scene->roots_;
        roots.erase(std::remove_if(roots.begin(), roots.end(), isDeadObject), roots.end());
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->dead_; }),
                   objects_.end());
}

// A linear search in creation order, so with duplicate names the oldest active object wins. One
// that is queued for destruction is still found until the end of the frame.
SceneObject* Runtime::FindObjectByName(const std::string& name) const {
    for (const auto& object : objects_) {
        if (object->activeInHierarchy_ && !object->dead_ && object->GetName() == name) {
            return object.get();
        }
    }
    return nullptr;
}

SceneObject* Runtime::FindWithTag(const std::string& tag) const {
    for (const auto& object : objects_) {
        if (object->activeInHierarchy_ && !object->dead_ && object->tag_ == tag) {
            return object.get();
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- activation

void Runtime::BeginActivationBatch() {
    ++batchDepth_;
}

// An end without a begin is ignored. With two batches open, the first call lowers the depth from 2
// to 1 and returns, and the second reaches 0 and runs the steps.
void Runtime::EndActivationBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) {
        return;
    }
    auto pending = componentScratch_.Borrow();
    // Swapped out first, because a step may open a batch of its own, which then gathers into an
    // empty list.
    pending->swap(batchComponents_);
    CallAwakeAndEnable(*pending);
}

// Registers the component with the loop before its creation step can run. It is not called by the
// frame steps yet, since RefreshRuns also asks for started_.
void Runtime::OnComponentAdded(SceneObject& object, Component& component) {
    if (component.ticks_) {
        components_.push_back(&component);
        steps_.Add(component);
    }
    if (!object.activeInHierarchy_) {
        return; // its creation step waits for the object's first activation
    }
    if (batchDepth_ > 0) {
        batchComponents_.push_back(&component);
    } else {
        Component* const single[] = {&component};
        CallAwakeAndEnable(single);
    }
}

// Brings activeInHierarchy_ in line with the object's own switch and its parent's state. An object
// switched on under an inactive parent stays inactive, and when the result is unchanged no step
// runs.
void Runtime::RefreshActivation(SceneObject& object) {
    const Transform* parent = object.transform_->parent_;
    const bool parentActive = parent == nullptr || parent->GetObject().activeInHierarchy_;
    const bool shouldBeActive = parentActive && object.activeSelf_;
    if (shouldBeActive == object.activeInHierarchy_) {
        return;
    }
    if (shouldBeActive) {
        if (object.transform_->children_.empty() && object.components_.size() == 1) {
            object.activeInHierarchy_ = true; // a fresh object: nothing to create or enable yet
            return;
        }
        auto becameActive = objectScratch_.Borrow();
        CollectBecomingActive(object, *becameActive);
        Activate(*becameActive);
    } else {
        Deactivate(object);
    }
}

// Sets the flags of the whole subtree before any creation or enable step runs, parents ahead of
// children. A child whose own switch is off stops the descent, so everything below it stays
// inactive.
void Runtime::CollectBecomingActive(SceneObject& object, std::vector<SceneObject*>& out) {
    object.activeInHierarchy_ = true;
    RefreshRuns(object);
    out.push_back(&object);
    for (Transform* child : object.transform_->children_) {
        SceneObject& childObject = child->GetObject();
        if (childObject.activeSelf_ && !childObject.activeInHierarchy_) {
            CollectBecomingActive(childObject, out);
        }
    }
}

void Runtime::Activate(std::vector<SceneObject*>& becameActive) {
    if (becameActive.size() == 1 && becameActive[0]->components_.size() == 1) {
        return; // nothing but the transform yet (a freshly created object)
    }
    auto components = componentScratch_.Borrow();
    for (SceneObject* object : becameActive) {
        for (const auto& c : object->components_) {
            if (c.get() != object->transform_) {
                components->push_back(c.get());
            }
        }
    }
    // Inside a batch the components just wait. Some may be dead or inactive by the time it closes,
    // which CallAwakeAndEnable checks.
    if (batchDepth_ > 0) {
        batchComponents_.insert(batchComponents_.end(), components->begin(), components->end());
    } else {
        CallAwakeAndEnable(*components);
    }
}

void Runtime::CallAwakeAndEnable(std::span<Component* const> components) {
    // Every creation step of the batch before any of its enable steps. A step may switch objects off
    // again, so each call checks that its component is still active.
    for (Component* c : components) {
        if (!c->awoken_ && !c->dead_ && c->owner_->activeInHierarchy_) {
            // Set before the call, so that a step that switches its object off and on again cannot
            // bring on a second creation step.
            c->awoken_ = true;
            CallGuarded([&] { c->Awake(); });
        }
    }
    for (Component* c : components) {
        // A component that is switched off has had its creation step but gets no enable step here;
        // SetComponentEnabled gives it later.
        if (c->awoken_ && !c->dead_ && c->IsActiveAndEnabled()) {
            CallEnable(*c);
        }
    }
}

// enableNotified_ pairs the enable and disable steps. It is set before OnEnable, so a component
// that disables itself there still gets its OnDisable, and a repeated call does nothing.
void Runtime::CallEnable(Component& component) {
    if (component.enableNotified_) {
        return;
    }
    component.enableNotified_ = true;
    CallGuarded([&] { component.OnEnable(); });
    QueueStart(component);
}

// startQueued_ keeps a component from standing in the queue twice. RunStarts clears it even when
// it skips an inactive component, so the next enable step can queue that one again.
void Runtime::QueueStart(Component& component) {
    if (!component.started_ && !component.startQueued_ && component.ticks_) {
        component.startQueued_ = true;
        startQueue_.push_back(&component);
    }
}

void Runtime::CallDisable(Component& component) {
    if (!component.enableNotified_) {
        return;
    }
    component.enableNotified_ = false;
    CallGuarded([&] { component.OnDisable(); });
}

// Must be called after a change to any of the three conditions, as the frame loop reads the stored
// result. Dead components are left out because MarkDead has already removed them from the step
// lists.
void Runtime::RefreshRuns(Component& component) {
    if (component.ticks_ && !component.dead_) {
        steps_.SetRuns(component,
                       component.started_ && component.enabled_ && component.owner_->activeInHierarchy_);
    }
}

void Runtime::RefreshRuns(SceneObject& object) {
    for (const auto& component : object.components_) {
        RefreshRuns(*component);
    }
}

void Runtime::MarkDead(Component& component) {
    if (component.dead_) {
        return;
    }
    component.dead_ = true;
    if (component.ticks_) {
        steps_.Remove(component);
    }
}

// Switches off the object and its active descendants, then calls their disable steps. All flags
// fall first, so each step sees the whole tree inactive and enabling a component there only
// records the wish.
void Runtime::Deactivate(SceneObject& root) {
    if (!root.activeInHierarchy_) {
        return;
    }
    if (root.transform_->children_.empty()) {
        root.activeInHierarchy_ = false;
        RefreshRuns(root);
        // Walked by index, because a disable step may add a component and move the list.
        for (size_t i = 0; i < root.components_.size(); ++i) {
            CallDisable(*root.components_[i]);
        }
        return;
    }
    auto tree = objectScratch_.Borrow();
    CollectTree(root, *tree, true);
    for (SceneObject* object : *tree) {
        object->activeInHierarchy_ = false;
        RefreshRuns(*object);
    }
    for (SceneObject* object : *tree) {
        for (size_t i = 0; i < object->components_.size(); ++i) {
            CallDisable(*object->components_[i]);
        }
    }
}

// Uses out as its own queue, which gives breadth-first order: for A with children B and C, and D
// under B, it appends A, B, C, D. Entries already in out are left alone. With activeOnly, an
// inactive child is skipped along with everything under it.
void Runtime::CollectTree(SceneObject& root, std::vector<SceneObject*>& out, bool activeOnly) const {
    const size_t first = out.size();
    out.push_back(&root);
    for (size_t i = first; i < out.size(); ++i) {
        for (Transform* child : out[i]->transform_->children_) {
            if (!activeOnly || child->GetObject().activeInHierarchy_) {
                out.push_back(&child->GetObject());
            }
        }
    }
}

// Before the creation step, or while the object is inactive, only the flag changes;
// CallAwakeAndEnable reads it when the time comes.
void Runtime::SetComponentEnabled(Component& component, bool enabled) {
    if (component.enabled_ == enabled) {
        return;
    }
    component.enabled_ = enabled;
    // Refreshed before the steps below, so the loop's flag already matches when OnEnable or
    // OnDisable runs.
    RefreshRuns(component);
    if (!component.owner_->activeInHierarchy_ || !component.awoken_) {
        return;
    }
    if (enabled) {
        CallEnable(component);
    } else {
        CallDisable(component);
    }
}

} // namespace engine
