#pragma once
// The loaded project of one runtime: its data assets, which exist once for the run and are shared by all who
// refer to them, its prefabs, and the scene templates of the build list. A fresh runtime loads a fresh copy
// from the files; what the game changes in an asset is never written back.
//
// Prefab roots live, inactive, under one kept object named "Prefabs": they are real objects that references
// can name and clones copy, and they never run a lifecycle step.
#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/data/project/FileReferencePolicy.h"
#include "engine/data/project/ObjectTemplate.h"
#include "engine/data/reflection/DataAsset.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Runtime;
class SceneObject;

class AssetDatabase final : public EngineSystem {
public:
    SystemOrder Order() const override { return SystemOrder::Assets; }
    explicit AssetDatabase(Runtime&) {}
    // The database of the running runtime.
    static AssetDatabase& Current();

    bool IsLoaded() const { return loaded_; }
    // The project folder it was loaded from (empty before).
    const std::filesystem::path& Directory() const { return directory_; }

    // The data asset of that name, or null.
    DataAsset* Find(std::string_view name) const;
    template <typename T>
    T* Find(std::string_view name) const {
        return dynamic_cast<T*>(Find(name));
    }
    // The first loaded asset of the type (in load order), or null: for project-wide settings assets.
    template <typename T>
    T* FindFirstOfType() const {
        for (const auto& asset : assets_) {
            if (auto* match = dynamic_cast<T*>(asset.get())) {
                return match;
            }
        }
        return nullptr;
    }
    // The root of the prefab of that name, or null. Clone it with Instantiate; never change it.
    const SceneObject* FindPrefab(std::string_view name) const;
    // The name of the prefab whose root `object` is, or null (its root may be named otherwise).
    const std::string* PrefabNameOf(const SceneObject& object) const;

    // A new asset made at run time, owned here for the rest of the run; it has no file and no name.
    template <typename T>
    T& CreateInstance() {
        static_assert(std::is_base_of_v<DataAsset, T>, "CreateInstance makes data assets");
        auto asset = std::make_unique<T>();
        T& made = *asset;
        assets_.push_back(std::move(asset));
        return made;
    }

private:
    friend class ProjectLoader;

    bool loaded_ = false;
    std::filesystem::path directory_;
    std::vector<std::unique_ptr<DataAsset>> assets_;
    ProjectNames names_;
    std::vector<std::unique_ptr<ObjectTemplate>> templates_; // prefabs and scenes
    Handle<SceneObject> prefabHolder_;
};

} // namespace engine
