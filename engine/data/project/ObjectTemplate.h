#pragma once
// An object tree read from a scene or prefab file: names, tags, layers, active flags, local poses and
// components with their fields. It is checked once, when the project is read, and can then be built into
// live objects any number of times (a scene at each load, a prefab once, as the template of its clones).
//
//     scene file:  {"objects": [<object>, ...]}
//     prefab file: <object>   (its name defaults to the prefab's)
//     <object>:    {"name": "Player", "tag": "Player", "layer": 8, "active": true,
//                   "transform": {"position": {"x":0,"y":0,"z":0}, "rotation": {"x":0,"y":0,"z":0,"w":1}
//                                 or "euler": {"x":0,"y":90,"z":0}, "scale": {"x":1,"y":1,"z":1}},
//                   "components": [{"type": "Monster", "enabled": true, "fields": {...}}, ...],
//                   "children": [<object>, ...]}
//     or an instance of a prefab, with its overrides (see PrefabInstance):
//                  {"prefab": "SpellButton", "name": ..., "overrides": [...], "components": [...], ...}
//
// Instances are resolved as the file is read: their objects join the tree as if written out in place, so
// a scene built from it, or a prefab cloned from it, costs what the same tree written flat would.
#include "engine/data/json/JsonValue.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Runtime;
class SceneObject;
class Transform;
class FieldPath;
class ObjectTemplate;
class PrefabLookup;
struct ProjectNames;

// One file's say on a component's fields. The fields are read against that file's own tree, whose nodes
// start at `offset` in the tree that holds the component (past the objects placed before an instance).
struct FieldLayer {
    const JsonValue* fields = nullptr;
    const ObjectTemplate* file = nullptr;
    size_t offset = 0;
};

struct TemplateComponent {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    const ObjectTemplate* declaredIn = nullptr; // the file that placed the component
    // Read in order: the declaring file's fields, then the overrides of each instance around it, the
    // outermost last. Empty when no file gives a field.
    std::vector<FieldLayer> layers;
};

struct TemplateNode {
    std::string name;
    std::string path; // names from the root, joined by '/'
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int parent = -1; // index of the parent node; nodes are in depth-first order, parents first
    std::vector<TemplateComponent> components;
};

class ObjectTemplate {
public:
    static constexpr int kNoNode = -1;
    static constexpr int kAmbiguous = -2;

    // Problems with the tree's shape go to `problems`; a template comes back whenever the text is a tree.
    // `prefabs` gives the trees of the prefabs that the file places instances of.
    static std::unique_ptr<ObjectTemplate> ReadScene(std::string source, JsonValue document,
                                                     PrefabLookup& prefabs,
                                                     std::vector<std::string>& problems);
    static std::unique_ptr<ObjectTemplate> ReadPrefab(std::string source, const std::string& name,
                                                      JsonValue document, PrefabLookup& prefabs,
                                                      std::vector<std::string>& problems);

    const std::string& Source() const { return source_; }
    const std::vector<TemplateNode>& Nodes() const { return nodes_; }
    // The node at a path of names from a root ("Player/Body"), kNoNode, or kAmbiguous when siblings share a
    // name on the way.
    int FindNode(const std::string& path) const;

    // Checks every component's fields against the project's names. Fields that other files give (a placed
    // prefab's own) are their files' to report; they are read here only to check the settings they make
    // together with this file's overrides.
    void CheckFields(const ProjectNames& names, std::vector<std::string>& problems) const;
    // Creates the objects and their components, roots under `parent` (or in the active scene). Open an
    // activation batch around this and FillFields, so that no creation step sees a field unread.
    std::vector<SceneObject*> CreateObjects(Runtime& runtime, Transform* parent) const;
    void FillFields(const std::vector<SceneObject*>& objects, const ProjectNames& names) const;

private:
    friend class PrefabInstance;

    ObjectTemplate(std::string source, JsonValue document);
    void ReadObject(const JsonValue& value, int parent, const std::string& defaultName,
                    const std::string& where, PrefabLookup& prefabs, std::vector<std::string>& problems);
    // Appends a node (its parent already in the tree) and indexes its path; returns its index.
    int AddNode(TemplateNode node);

    std::string source_;
    JsonValue document_; // the components' fields point into it
    std::vector<TemplateNode> nodes_;
    std::unordered_map<std::string, int> byPath_;
};

namespace detail {
// The settings an object entry and an override share: "tag", "layer", "active" and "transform" (whose
// parts replace only what they name). False for any other key.
bool ReadObjectSetting(const JsonMember& member, TemplateNode& node, FieldPath& path);
// A component entry: {"type", "enabled", "fields"}, declared by `file`.
TemplateComponent ReadComponent(const JsonValue& value, const ObjectTemplate& file, FieldPath& path);
} // namespace detail

} // namespace engine
