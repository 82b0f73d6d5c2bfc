#pragma once
// How asset, scene and prefab files name other things: data assets by name ({"asset": "Fireball"}),
// prefabs by name ({"prefab": "Projectile"}), objects of the same file by their path of names
// ({"object": "Player/Body"}); the last two may pick a component ({"component": "Monster"}); a reference
// field typed by a component takes the first component of its type on the named object. Files are strict:
// unknown and repeated keys are errors, and so are run-time reference records.
#include "engine/data/reflection/FieldReader.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class DataAsset;
class ObjectTemplate;
class SceneObject;

// The names a project's files can use. While a project is checked only the types and layouts are known;
// once it is loaded the live assets and prefab roots are too.
struct ProjectNames {
    struct Asset {
        const TypeInfo* type = nullptr;
        DataAsset* live = nullptr;
    };
    struct Prefab {
        const ObjectTemplate* layout = nullptr;
        Handle<SceneObject> live; // the prefab's root
    };
    std::unordered_map<std::string, Asset> assets;
    std::unordered_map<std::string, Prefab> prefabs;
    // Entry n names layer n, as the project's layer-naming asset (layersSource, its file) gives them.
    std::vector<std::string> layers;
    std::string layersSource;
};

class FileReferencePolicy final : public ReadPolicy {
public:
    // `local` is the file's own object tree (null for a data asset file) and `live` the objects built from
    // the tree that holds it (null while checking), where its objects start at `offset` (past the objects
    // placed before it, when the file is a prefab placed as an instance).
    FileReferencePolicy(const ProjectNames& names, const ObjectTemplate* local,
                        const std::vector<SceneObject*>* live, size_t offset = 0)
        : names_(names), local_(local), live_(live), offset_(offset) {}

    bool Strict() const override { return true; }
    void ReadReference(const JsonValue& value, const FieldInfo& field, void* target,
                       FieldPath& path) override;
    void ReadCallbackList(const JsonValue& value, const FieldInfo& field, void* target,
                          FieldPath& path) override;
    uint32_t ReadLayerNames(const JsonValue& names, FieldPath& path) override;

private:
    struct Target {
        const TypeInfo* type = nullptr; // null for an empty reference
        Object* object = nullptr;       // null while checking
    };
    // What a reference may resolve to: its kind, and its type or the interface its type must implement.
    struct Wanted {
        ReferenceTarget target = ReferenceTarget::Any;
        std::type_index type = typeid(Object);
        bool (*implementedBy)(const TypeInfo& type) = nullptr;
        bool Accepts(const TypeInfo& candidate) const;
        std::string Describe() const;
    };
    static Wanted WantedBy(const FieldInfo& field);
    Target Resolve(const JsonValue& value, const Wanted& wanted, FieldPath& path);
    Target ResolveInTree(const ObjectTemplate& layout, int node, SceneObject* liveObject,
                         const JsonValue* component, const Wanted& wanted, FieldPath& path);

    const ProjectNames& names_;
    const ObjectTemplate* local_;
    const std::vector<SceneObject*>* live_;
    size_t offset_;
};

} // namespace engine
