/*
 * Finds loaded data assets and prefabs through the name tables in names_, giving null for an
 * unknown name.
 */
#include "engine/data/project/AssetDatabase.h"

#include "engine/core/Runtime.h"

namespace engine {

AssetDatabase& AssetDatabase::Current() {
    return Runtime::Current().GetSystem<AssetDatabase>();
}

DataAsset* AssetDatabase::Find(std::string_view name) const {
    const auto found = names_.assets.find(std::string(name));
    return found == names_.assets.end() ? nullptr : found->second.live;
}

const SceneObject* AssetDatabase::FindPrefab(std::string_view name) const {
    const auto found = names_.prefabs.find(std::string(name));
    return found == names_.prefabs.end() ? nullptr : found->second.live.Get();
}

// Searches every prefab, comparing addresses, so an equal copy does not match. The returned name
// is the table's own key and lasts only as long as its entry.
const std::string* AssetDatabase::PrefabNameOf(const SceneObject& object) const {
    for (const auto& [name, prefab] : names_.prefabs) {
        if (prefab.live.Get() == &object) {
            return &name;
        }
    }
    return nullptr;
}

} // namespace engine
