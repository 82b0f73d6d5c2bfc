/*
 * Reads scene and prefab files into a flat list of nodes, then checks that list or builds live
 * objects from it. Reading settles the tree, the transforms and the component types, but leaves
 * component fields as pointers into the kept document. CheckFields tries those fields on scratch
 * components, with no live objects. For a real load, CreateObjects must run first and FillFields
 * second on its result, since a field may refer to an object placed later in the list. Both depend
 * on parents preceding their children and on node and object indices matching.
 */
#include "engine/data/project/ObjectTemplate.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/json/DataError.h"
#include "engine/data/project/FileReferencePolicy.h"
#include "engine/data/project/PrefabInstance.h"
#include "engine/data/reflection/FieldReader.h"
#include "engine/data/reflection/SettingsCheck.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The object keys hold plain values only; a reference here would be a bug of this file.
class PlainValuesPolicy final : public ReadPolicy {
public:
    // Strict reading makes the plain values follow the same rules as the fields of project files.
    bool Strict() const override { return true; }
    void ReadReference(const JsonValue&, const FieldInfo&, void*, FieldPath& path) override {
        path.Fail("unexpected reference");
    }
    void ReadCallbackList(const JsonValue&, const FieldInfo&, void*, FieldPath& path) override {
        path.Fail("unexpected callback list");
    }
};

template <typename T>
const FieldInfo& ValueField() {
    static const FieldInfo field = detail::Describe<T>();
    return field;
}

// The value starts zeroed or empty, and the policy lives just for this one read. A value of the
// wrong shape is reported through the path.
template <typename T>
T ReadPlain(const JsonValue& value, FieldPath& path) {
    PlainValuesPolicy policy;
    T result{};
    ReadValue(value, ValueField<T>(), &result, policy, path);
    return result;
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Keys that are absent leave the node's existing values alone, so a transform may give just a
// position.
void ReadTransform(const JsonValue& value, TemplateNode& node, FieldPath& path) {
    if (!value.IsObject()) {
        path.Fail(std::string("expected an object with position, rotation or euler, and scale, got ") +
                  value.Describe());
    }
    CheckKeys(value, {"position", "rotation", "euler", "scale"}, "a transform", path);
    // Both keys write node.rotation, so with both present the later one in the file would silently
    // win.
    if (value.Find("rotation") != nullptr && value.Find("euler") != nullptr) {
        path.Fail("give the rotation once, as rotation or as euler");
    }
    for (const JsonMember& member : value.Members()) {
        path.Push(member.key);
        if (member.key == "position" || member.key == "scale" || member.key == "euler") {
            const glm::vec3 v = ReadPlain<glm::vec3>(member.value, path);
            // One NaN or infinity here would spread to the children through their parent's
            // transform.
            if (!Finite(v)) {
                path.Fail("every component must be a finite number");
            }
            if (member.key == "position") {
                node.position = v;
            } else if (member.key == "scale") {
                node.scale = v;
            } else {
                node.rotation = EulerToQuat(v);
            }
        } else if (member.key == "rotation") {
            glm::quat q = ReadPlain<glm::quat>(member.value, path);
            // A NaN or infinite part, or squares that overflow, make the length non-finite, so one
            // test covers them. The lower bound keeps the division below from blowing up.
            const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
            if (!std::isfinite(length) || length < 1e-6f) {
                path.Fail("a rotation must be a finite quaternion of non-zero length");
            }
            // Scales to unit length, so files need not be exact: z = 2 with the rest 0 has length
            // 2 and becomes z = 1. The constructor takes w first.
            node.rotation = glm::quat(q.w / length, q.x / length, q.y / length, q.z / length);
        }
        path.Pop();
    }
}

} // namespace

// Handles the settings that belong to the object itself. False means the key is not one of them
// and nothing was changed; the caller decides whether that is an error. A bad value under a known
// key fails through the path instead.
bool detail::ReadObjectSetting(const JsonMember& member, TemplateNode& node, FieldPath& path) {
    if (member.key == "tag") {
        node.tag = ReadPlain<std::string>(member.value, path);
    } else if (member.key == "layer") {
        node.layer = ReadPlain<int32_t>(member.value, path);
        // The range matches the 32 bits of a layer mask.
        if (node.layer < 0 || node.layer > 31) {
            path.Fail("layer " + std::to_string(node.layer) + " is outside 0..31");
        }
    } else if (member.key == "active") {
        node.active = ReadPlain<bool>(member.value, path);
    } else if (member.key == "transform") {
        ReadTransform(member.value, node, path);
    } else {
        return false;
    }
    return true;
}

// Settles the type and the enabled flag now, but merely remembers where the fields are. They are
// read later, once the project's names are known. The first problem ends the reading of this
// component.
TemplateComponent detail::ReadComponent(const JsonValue& value, const ObjectTemplate& file, FieldPath& path) {
    TemplateComponent component;
    // CheckFields uses this to tell which file is answerable for the component.
    component.declaredIn = &file;
    if (!value.IsObject()) {
        path.Fail(std::string("expected a component, got ") + value.Describe());
    }
    const JsonValue* type = value.Find("type");
    if (type == nullptr || !type->IsString()) {
        path.Fail("a component needs its \"type\" as text");
    }
    const TypeInfo* info = TypeRegistry::Instance().Find(type->Text());
    if (info == nullptr) {
        path.Fail("unknown type '" + Printable(type->Text()) + "'");
    }
    // A live object already has its transform as component 0. A second one would also upset the
    // rule that template component n is live component n + 1.
    if (info->type == typeid(Transform)) {
        path.Fail("an object's transform is given under its \"transform\" key");
    }
    // The category is what permits the cast to Component in CreateObjects.
    if (info->category != TypeCategory::Component) {
        path.Fail(info->name + " is not a component type");
    }
    // Tested here so that CheckFields and CreateObjects can call create without asking again.
    if (!info->create) {
        path.Fail(info->name + " cannot be created (it is abstract)");
    }
    component.type = info;
    CheckKeys(value, {"type", "enabled", "fields"}, "a component", path);
    for (const JsonMember& member : value.Members()) {
        path.Push(member.key);
        if (member.key == "enabled") {
            component.enabled = ReadPlain<bool>(member.value, path);
        } else if (member.key == "fields") {
            if (!member.value.IsObject()) {
                path.Fail(std::string("expected an object of fields, got ") + member.value.Describe());
            }
            // The layer points into the file's document, which must therefore outlive the
            // component. Offset 0 says that the paths in these fields count from the first object
            // of this tree.
            component.layers.push_back({&member.value, &file, 0});
        }
        path.Pop();
    }
    return component;
}

// The document is kept for the template's whole life because field layers point into it.
ObjectTemplate::ObjectTemplate(std::string source, JsonValue document)
    : source_(std::move(source)), document_(std::move(document)) {}

// Returns a template even when the file is bad: problems are appended to the list, and whatever
// could be read stays. A file of the wrong shape yields a template without nodes.
std::unique_ptr<ObjectTemplate> ObjectTemplate::ReadScene(std::string source, JsonValue document,
                                                          PrefabLookup& prefabs,
                                                          std::vector<std::string>& problems) {
    std::unique_ptr<ObjectTemplate> scene(new ObjectTemplate(std::move(source), std::move(document)));
    // The parameter has been moved from, so reading goes through the stored document, which is
    // also the one the layers must point into.
    const JsonValue& root = scene->document_;
    const JsonValue* objects = root.Find("objects");
    if (!root.IsObject() || objects == nullptr || !objects->IsArray()) {
        problems.push_back(scene->source_ + ": a scene file is an object with a list \"objects\"");
        return scene;
    }
    for (const JsonMember& member : root.Members()) {
        if (member.key != "objects") {
            problems.push_back(scene->source_ + ": unknown key '" + Printable(member.key) + "'");
        }
    }
    for (size_t i = 0; i < objects->Items().size(); ++i) {
        // Parent -1 marks a top-level object. The empty default name means that a plain object in
        // a scene has to name itself.
        scene->ReadObject(objects->Items()[i], -1, "", "objects[" + std::to_string(i) + "]", prefabs,
                          problems);
    }
    return scene;
}

// The prefab's own name serves as the root's name if the file gives none. A document that is not
// an object leaves the template without nodes.
std::unique_ptr<ObjectTemplate> ObjectTemplate::ReadPrefab(std::string source, const std::string& name,
                                                           JsonValue document, PrefabLookup& prefabs,
                                                           std::vector<std::string>& problems) {
    std::unique_ptr<ObjectTemplate> prefab(new ObjectTemplate(std::move(source), std::move(document)));
    prefab->ReadObject(prefab->document_, -1, name, "the prefab's root", prefabs, problems);
    return prefab;
}

// Adds the object and then, by recursion, its children, so nodes_ ends up in depth-first order.
// Parents are given by index because nodes_ may move its elements as it grows.
void ObjectTemplate::ReadObject(const JsonValue& value, int parent, const std::string& defaultName,
                                const std::string& where, PrefabLookup& prefabs,
                                std::vector<std::string>& problems) {
    if (!value.IsObject()) {
        problems.push_back(source_ + ": " + where + ": expected an object, got " + value.Describe());
        return;
    }
    // An instance of another prefab follows rules of its own and adds its nodes to this same
    // template.
    if (value.Find("prefab") != nullptr) {
        PrefabInstance::Read(*this, value, parent, defaultName, where, prefabs, problems);
        return;
    }
    TemplateNode node;
    const JsonValue* name = value.Find("name");
    if (name != nullptr && name->IsString()) {
        node.name = name->Text();
    } else if (name == nullptr && !defaultName.empty()) {
        node.name = defaultName;
    } else {
        // Reading goes on under a makeshift name such as "objects[2]", so that further problems in
        // this object and its children are found in the same run.
        problems.push_back(source_ + ": " + where + ": an object needs its \"name\" as text");
        node.name = where;
    }
    node.parent = parent;
    // A child "Body" of "Player" gets the path "Player/Body", the form in which references name
    // it.
    node.path = parent >= 0 ? nodes_[static_cast<size_t>(parent)].path + "/" + node.name : node.name;

    FieldPath path(source_, node.path);
    const JsonValue* children = nullptr;
    for (const JsonMember& member : value.Members()) {
        path.Push(member.key);
        try {
            if (member.key == "components") {
                if (!member.value.IsArray()) {
                    path.Fail(std::string("expected a list of components, got ") + member.value.Describe());
                }
                for (size_t c = 0; c < member.value.Items().size(); ++c) {
                    path.Push(c);
                    // Caught per component, so one bad component is left out and reported while
                    // its neighbours are still read.
                    try {
                        node.components.push_back(
                            detail::ReadComponent(member.value.Items()[c], *this, path));
                    } catch (const DataError& error) {
                        problems.push_back(error.what());
                    }
                    path.Pop();
                }
            } else if (member.key == "children") {
                if (!member.value.IsArray()) {
                    path.Fail(std::string("expected a list of objects, got ") + member.value.Describe());
                }
                // Only remembered for now: the children need this node's index, which it gets
                // after all keys are read, whatever their order in the file.
                children = &member.value;
            } else if (member.key != "name" && !detail::ReadObjectSetting(member, node, path)) {
                path.Fail("unknown key (expected name, tag, layer, active, transform, components, children, "
                          "or prefab for an instance)");
            }
        } catch (const DataError& error) {
            problems.push_back(error.what());
        }
        // A failure skips the matching Pop calls, so the path is cut back to the object before the
        // next key.
        path.Truncate(0);
    }
    // The node must go in before its children, both to give them a parent index and to keep
    // parents first in the list.
    const int index = AddNode(std::move(node));

    if (children != nullptr) {
        for (size_t i = 0; i < children->Items().size(); ++i) {
            // The node is looked up afresh on each turn, as adding the previous child may have
            // reallocated nodes_.
            const std::string childWhere = "child " + std::to_string(i) + " of '" +
                                           Printable(nodes_[static_cast<size_t>(index)].path) + "'";
            ReadObject(children->Items()[i], index, "", childWhere, prefabs, problems);
        }
    }
}

// Twins are both kept as nodes, but their shared path then leads to neither. Two children "Body"
// of "Player" make "Player/Body" ambiguous, which matters only if a reference uses it.
int ObjectTemplate::AddNode(TemplateNode node) {
    const int index = static_cast<int>(nodes_.size());
    // The path is copied as the key before the node is moved away below. An existing entry is not
    // overwritten by emplace, so the duplicate is noticed here.
    const auto [slot, added] = byPath_.emplace(node.path, index);
    if (!added) {
        slot->second = kAmbiguous;
    }
    nodes_.push_back(std::move(node));
    return index;
}

// The result can be kNoNode or kAmbiguous, so it must be compared with both before it is used as
// an index.
int ObjectTemplate::FindNode(const std::string& path) const {
    const auto found = byPath_.find(path);
    return found == byPath_.end() ? kNoNode : found->second;
}

// Tries the fields on throwaway components, which changes nothing in the template and needs no
// runtime. Problems are gathered rather than ending the check at the first one.
void ObjectTemplate::CheckFields(const ProjectNames& names, std::vector<std::string>& problems) const {
    for (const TemplateNode& node : nodes_) {
        for (const TemplateComponent& component : node.components) {
            // A component this file neither places nor overrides is checked whole by the file that places it.
            const bool touched = component.declaredIn == this ||
                                 std::any_of(component.layers.begin(), component.layers.end(),
                                             [this](const FieldLayer& layer) { return layer.file == this; });
            if (!touched) {
                continue;
            }
            // A single scratch object takes the layers in order, so later layers override earlier
            // ones as they do in FillFields.
            const std::unique_ptr<Object> scratch = component.type->create();
            FieldPath path(source_, node.path, component.type->name);
            std::vector<std::string> theirs; // reported by the check of the file that gives them
            const size_t before = problems.size();
            for (const FieldLayer& layer : component.layers) {
                const bool mine = layer.file == this;
                // Names are looked up in the file that wrote the layer. With no live objects,
                // references are resolved by type alone.
                FileReferencePolicy policy(names, layer.file, nullptr);
                ReadFields(*layer.fields, *component.type, scratch.get(), policy, path,
                           mine ? &problems : &theirs);
            }
            // The settings are judged just when every layer was read without a problem. Otherwise
            // a default left in place of an unreadable value could be reported as a second,
            // misleading problem.
            if (problems.size() == before && theirs.empty()) {
                CheckSettings(*component.type, *scratch, path, problems);
            }
        }
    }
}

// Builds the whole tree with its components but leaves their file-given fields unread. Entry i of
// the result belongs to node i, which FillFields and the reference policy count on. Top-level
// nodes go under the given parent, which may be null.
std::vector<SceneObject*> ObjectTemplate::CreateObjects(Runtime& runtime, Transform* parent) const {
    std::vector<SceneObject*> objects(nodes_.size(), nullptr);
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const TemplateNode& node = nodes_[i];
        // The parent's entry is already filled, because a parent has a lower index than its
        // children.
        Transform* under =
            node.parent >= 0 ? &objects[static_cast<size_t>(node.parent)]->GetTransform() : parent;
        SceneObject& object = runtime.CreateObject(node.name, under);
        // Done before components are added, so they join an object that is already inactive.
        if (!node.active) {
            object.SetActive(false);
        }
        object.SetTag(node.tag);
        object.SetLayer(node.layer);
        Transform& transform = object.GetTransform();
        transform.SetLocalPosition(node.position);
        transform.SetLocalRotation(node.rotation);
        transform.SetLocalScale(node.scale);
        for (const TemplateComponent& component : node.components) {
            // The factory returns the general Object type. The cast holds because ReadComponent
            // admits component types alone, and release passes ownership on without a moment of
            // double ownership.
            std::unique_ptr<Object> made = component.type->create();
            Component& added =
                object.AddComponent(std::unique_ptr<Component>(static_cast<Component*>(made.release())));
            if (!component.enabled) {
                added.SetEnabled(false);
            }
        }
        objects[i] = &object;
    }
    return objects;
}

// Expects the list CreateObjects returned for this template, with no components added or removed
// in between, since both are matched by position.
void ObjectTemplate::FillFields(const std::vector<SceneObject*>& objects, const ProjectNames& names) const {
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const TemplateNode& node = nodes_[i];
        const auto& live = objects[i]->Components();
        for (size_t c = 0; c < node.components.size(); ++c) {
            const TemplateComponent& component = node.components[c];
            // Live component 0 is the transform, so component c of the template is at c + 1.
            Object* owner = live[c + 1].get();
            // Applied in order on the same component, so a value from a later layer replaces an
            // earlier one and fields it omits are kept.
            for (const FieldLayer& layer : component.layers) {
                FieldPath path(layer.file->Source(), node.path, component.type->name);
                // Each layer resolves paths within its own file, shifted to where that file's
                // objects begin. With an offset of 3, the root of a placed prefab is objects[3].
                FileReferencePolicy policy(names, layer.file, &objects, layer.offset);
                ReadFields(*layer.fields, *component.type, owner, policy, path);
            }
        }
    }
}

} // namespace engine
