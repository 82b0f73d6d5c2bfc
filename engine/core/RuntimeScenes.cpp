// The scenes: which scene each root object belongs to, kept objects, and loading a scene of the build list.
#include "engine/core/CallGuarded.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

void Runtime::SetRoot(SceneObject& object, Scene* scene) {
    object.scene_ = scene;
    if (scene != nullptr) {
        scene->roots_.push_back(&object);
    }
}

Scene& Runtime::SceneOf(const SceneObject& object) const {
    const SceneObject* root = &object;
    while (root->transform_->parent_ != nullptr) {
        root = &root->transform_->parent_->GetObject();
    }
    return *root->scene_;
}

void Runtime::OnParentChanged(SceneObject& object, Transform* oldParent) {
    if (oldParent == nullptr && object.scene_ != nullptr) {
        auto& roots = object.scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
        object.scene_ = nullptr;
    }
    if (object.transform_->parent_ == nullptr) {
        // An object taken out of a tree stays in the scene of the tree it left.
        SetRoot(object, oldParent != nullptr ? &SceneOf(oldParent->GetObject()) : activeScene_);
    }
    RefreshActivation(object);
}

void Runtime::DontDestroyOnLoad(SceneObject& object) {
    SceneObject& root = object.transform_->Root().GetObject();
    if (root.scene_ == keptScene_) {
        return;
    }
    auto& roots = root.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
    SetRoot(root, keptScene_);
}

void Runtime::SetBuildList(std::vector<SceneEntry> scenes) {
    buildList_ = std::move(scenes);
}

void Runtime::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        throw ArgumentError("no scene with build index " + std::to_string(buildIndex));
    }
    pendingLoad_ = buildIndex;
}

void Runtime::LoadSceneNow(int buildIndex) {
    LoadScene(buildIndex);
    pendingLoad_ = -1;
    PerformSceneLoad(buildIndex);
}

void Runtime::PerformSceneLoad(int buildIndex) {
    const SceneEntry& entry = buildList_.at(static_cast<size_t>(buildIndex));
    Log::Info("Loading scene " + std::to_string(buildIndex) + " \"" + entry.name + "\"");

    // The old scenes: every disable step, then every destruction step, then the memory.
    std::vector<Scene*> unloading;
    for (const auto& scene : scenes_) {
        if (scene.get() != keptScene_) {
            unloading.push_back(scene.get());
        }
    }
    for (Scene* scene : unloading) {
        const std::vector<SceneObject*> roots = scene->roots_;
        for (SceneObject* root : roots) {
            Deactivate(*root);
        }
    }
    for (Scene* scene : unloading) {
        const std::vector<SceneObject*> roots = scene->roots_;
        for (SceneObject* root : roots) {
            Destroy(*root);
        }
    }
    DestroyPending();
    FreeDestroyed();
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(),
                                 [this](const auto& scene) { return scene.get() != keptScene_; }),
                  scenes_.end());

    scenes_.push_back(std::make_unique<Scene>(entry.name, buildIndex));
    Scene& scene = *scenes_.back();
    activeScene_ = &scene;
    BeginActivationBatch();
    // Each on its own: a build or a system that fails must not keep the next system from seeing the scene.
    if (entry.build) {
        CallGuarded([&] { entry.build(*this, scene); });
    }
    SystemsSeeScene(scene);
    EndActivationBatch();

    // Handlers may add or remove handlers; those added now are not called for this load.
    const std::vector<HandlerEntry> handlers = sceneLoadedHandlers_;
    for (const HandlerEntry& entryHandler : handlers) {
        const bool stillRegistered =
            std::any_of(sceneLoadedHandlers_.begin(), sceneLoadedHandlers_.end(),
                        [&](const HandlerEntry& h) { return h.id == entryHandler.id; });
        if (!stillRegistered) {
            continue;
        }
        CallGuarded([&] { entryHandler.handler(scene, LoadSceneMode::Single); });
    }
}

int Runtime::AddSceneLoadedHandler(SceneLoadedHandler handler) {
    const int id = nextHandlerId_++;
    sceneLoadedHandlers_.push_back({id, std::move(handler)});
    return id;
}

void Runtime::RemoveSceneLoadedHandler(int id) {
    auto& list = sceneLoadedHandlers_;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const HandlerEntry& h) { return h.id == id; }),
               list.end());
}

} // namespace engine
