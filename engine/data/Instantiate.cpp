/*
 * Clones a scene object with everything below it, and returns the counterpart of the object or
 * component asked for. CollectTree first flattens the template and refuses components that cannot
 * be created, before any clone exists. One pass then builds objects and components and records
 * template-clone pairs; a second copies the fields. The passes are separate because a field may
 * refer to something built later, so Remap has to be complete and sealed before the first lookup.
 */
#include "engine/data/Instantiate.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/CallbackList.h"
#include "engine/data/TypeRegistry.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Template object or component -> its clone, sorted by the template's address.
class Remap {
public:
    void Add(const Object& from, Object& to) { pairs_.emplace_back(&from, &to); }
    // Lookups are binary searches, so they are valid only after this, and a later Add would break
    // the order.
    void Seal() { std::sort(pairs_.begin(), pairs_.end()); }
    // Inside the template's tree: the clone's counterpart; outside: the object itself.
    Object* operator()(Object* target) const {
        // A null target is never among the pairs, since Add takes references, and so comes back as
        // null.
        const auto found =
            std::lower_bound(pairs_.begin(), pairs_.end(), target,
                             [](const auto& pair, const Object* key) { return pair.first < key; });
        return found != pairs_.end() && found->first == target ? found->second : target;
    }

private:
    std::vector<std::pair<const Object*, Object*>> pairs_;
};

// Declared ahead because the two functions recurse: a record value copies its fields, and each of
// those is a value again, possibly a list of records.
void CopyFields(const TypeInfo& type, void* from, void* to, const Remap& remap);

// Both pointers lead to the field's own storage, not to the object that holds it. The casts are
// unchecked, so the storage must really have the type that field.kind states.
void CopyValue(const FieldInfo& field, void* from, void* to, const Remap& remap) {
    switch (field.kind) {
    case FieldKind::Bool:
        *static_cast<bool*>(to) = *static_cast<const bool*>(from);
        break;
    case FieldKind::Int32:
    case FieldKind::Enum:
        *static_cast<int32_t*>(to) = *static_cast<const int32_t*>(from);
        break;
    case FieldKind::UInt32:
        *static_cast<uint32_t*>(to) = *static_cast<const uint32_t*>(from);
        break;
    case FieldKind::Float:
        *static_cast<float*>(to) = *static_cast<const float*>(from);
        break;
    case FieldKind::String:
        *static_cast<std::string*>(to) = *static_cast<const std::string*>(from);
        break;
    case FieldKind::Vec2:
        *static_cast<glm::vec2*>(to) = *static_cast<const glm::vec2*>(from);
        break;
    case FieldKind::Vec3:
        *static_cast<glm::vec3*>(to) = *static_cast<const glm::vec3*>(from);
        break;
    case FieldKind::Vec4:
        *static_cast<glm::vec4*>(to) = *static_cast<const glm::vec4*>(from);
        break;
    case FieldKind::Quat:
        *static_cast<glm::quat*>(to) = *static_cast<const glm::quat*>(from);
        break;
    case FieldKind::Record:
        // Registered when the template's own fields were read or written; a type without one has no fields.
        if (const TypeInfo* record = field.RecordType()) {
            CopyFields(*record, from, to, remap);
        }
        break;
    case FieldKind::List: {
        const size_t size = field.list.size(from);
        // Emptied first so that elements put there by the new component's constructor are not
        // reused: with three of them and a template list of two, both copied elements start out
        // new.
        field.list.resize(to, 0);
        field.list.resize(to, size);
        for (size_t i = 0; i < size; ++i) {
            CopyValue(*field.element, field.list.element(from, i), field.list.element(to, i), remap);
        }
        break;
    }
    case FieldKind::Reference:
        // A reference to a child of the template becomes one to the cloned child, while a
        // reference to something outside the tree stays shared by template and clone.
        field.reference.set(to, remap(field.reference.get(from)));
        break;
    case FieldKind::CallbackList: {
        // Works on a copy, so the template's own list keeps its targets. Object arguments are
        // remapped like targets; arguments of other kinds are carried over as they are.
        std::vector<CallbackEntry> entries = field.callbackList(from)->Entries();
        for (CallbackEntry& entry : entries) {
            entry.target = Handle<Object>(remap(entry.target.Get()));
            if (auto* object = std::get_if<Handle<Object>>(&entry.argument)) {
                *object = Handle<Object>(remap(object->Get()));
            }
        }
        field.callbackList(to)->SetEntries(std::move(entries));
        break;
    }
    }
}

void CopyFields(const TypeInfo& type, void* from, void* to, const Remap& remap) {
    for (const FieldInfo* field : type.AllFields()) {
        CopyValue(*field, field->address(from), field->address(to), remap);
    }
}

// One object of the flattened tree. The parent is an index into that tree, -1 for the root, and
// types[c - 1] belongs to component c because the transform at index 0 is left out.
struct TemplateObject {
    const SceneObject* object;
    int parent;
    std::vector<const TypeInfo*> types; // of its components after the transform
};

// The template's tree, parents first, with every component's registered type.
std::vector<TemplateObject> CollectTree(const SceneObject& root) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    std::vector<TemplateObject> tree{{&root, -1, {}}};
    // The vector is both result and work queue, so its size is read anew each round. For a root R
    // with children A and B, and C below A, it becomes R(-1), A(0), B(0), C(1). Pushing may move
    // the entries, which is why `object` refers to the scene object and not to its entry.
    for (size_t i = 0; i < tree.size(); ++i) {
        const SceneObject& object = *tree[i].object;
        const auto& components = object.Components();
        for (size_t c = 1; c < components.size(); ++c) {
            const Component& component = *components[c];
            const TypeInfo* type = registry.TypeOf(component);
            if (type == nullptr || !type->create) {
                throw InvalidOperationError(
                    "cannot clone '" + object.GetName() + "': its component of type " +
                    (type != nullptr ? type->name : std::string(typeid(component).name())) +
                    (type != nullptr ? " cannot be created" : " is not registered"));
            }
            tree[i].types.push_back(type);
        }
        for (const Transform* child : object.GetTransform().Children()) {
            tree.push_back({&child->GetObject(), static_cast<int>(i), {}});
        }
    }
    return tree;
}

// The clone must already hang under its parent, as world poses are turned into local ones against
// it. For a template at local (1,0,0) under an unrotated, unscaled parent at (5,0,0), TemplatePose
// gives world (6,0,0) and UnderParent gives local (1,0,0) below the new parent. The scale is
// copied as a local value in every mode.
void PlaceRoot(Transform& clone, const Transform& original, const ClonePlacement& placement) {
    clone.SetLocalScale(original.GetLocalScale());
    switch (placement.mode) {
    case ClonePlacement::Mode::TemplatePose:
        clone.SetPositionAndRotation(original.GetPosition(), original.GetRotation());
        break;
    case ClonePlacement::Mode::UnderParent:
        clone.SetLocalPosition(original.GetLocalPosition());
        clone.SetLocalRotation(original.GetLocalRotation());
        break;
    case ClonePlacement::Mode::AtPose:
        clone.SetPositionAndRotation(placement.position, placement.rotation);
        break;
    }
}

// Keeps an activation batch open for the clone's construction. If the construction fails, the part built
// so far is switched off before the batch closes, so that none of its steps run, and destroyed.
class CloneBatch {
public:
    explicit CloneBatch(Runtime& runtime) : runtime_(runtime) { runtime_.BeginActivationBatch(); }
    ~CloneBatch() {
        // Compared with the count taken at construction, not with zero: a clone made while another
        // exception is already unwinding starts at 1, and only a rise to 2 means that this
        // construction failed. The root is still null if creating it was what threw.
        if (std::uncaught_exceptions() > exceptions_ && root_ != nullptr) {
            root_->SetActive(false);
            runtime_.Destroy(*root_);
        }
        runtime_.EndActivationBatch();
    }
    CloneBatch(const CloneBatch&) = delete;
    CloneBatch& operator=(const CloneBatch&) = delete;
    void SetRoot(SceneObject& root) { root_ = &root; }

private:
    Runtime& runtime_;
    SceneObject* root_ = nullptr;
    int exceptions_ = std::uncaught_exceptions();
};

} // namespace

Object& detail::Clone(const Object& original, const ClonePlacement& placement) {
    // Whatever is not a component is cast to SceneObject unchecked, so no other kind of object may
    // be passed in.
    const auto* component = dynamic_cast<const Component*>(&original);
    const SceneObject& root =
        component != nullptr ? component->GetObject() : static_cast<const SceneObject&>(original);
    Runtime& runtime = root.GetRuntime();
    if (placement.parent != nullptr && &placement.parent->GetObject().GetRuntime() != &runtime) {
        throw ArgumentError("the clone's parent belongs to another runtime");
    }
    // The tree is fixed before anything is created. If the clone's parent lies inside the
    // template, the new objects therefore are not picked up and cloned in turn.
    const std::vector<TemplateObject> tree = CollectTree(root);

    Remap remap;
    std::vector<SceneObject*> clones(tree.size(), nullptr);
    {
        // The inner scope closes the batch only after the field copy, so the steps it holds back
        // run on components that have their values.
        CloneBatch batch(runtime);
        for (size_t i = 0; i < tree.size(); ++i) {
            const SceneObject& from = *tree[i].object;
            // Parents come before children in the tree, so the parent's clone already exists here.
            Transform* parent =
                i == 0 ? placement.parent : &clones[static_cast<size_t>(tree[i].parent)]->GetTransform();
            SceneObject& to = runtime.CreateObject(from.GetName(), parent);
            clones[i] = &to;
            if (i == 0) {
                batch.SetRoot(to);
            }
            if (!from.ActiveSelf()) {
                to.SetActive(false);
            }
            to.SetTag(from.Tag());
            to.SetLayer(from.Layer());
            if (i == 0) {
                PlaceRoot(to.GetTransform(), from.GetTransform(), placement);
            } else {
                to.GetTransform().SetLocalPosition(from.GetTransform().GetLocalPosition());
                to.GetTransform().SetLocalRotation(from.GetTransform().GetLocalRotation());
                to.GetTransform().SetLocalScale(from.GetTransform().GetLocalScale());
            }
            remap.Add(from, to);
            // The transform gets its own pair, since a field may refer to it rather than to its
            // object.
            remap.Add(from.GetTransform(), to.GetTransform());
            const auto& components = from.Components();
            for (size_t c = 1; c < components.size(); ++c) {
                std::unique_ptr<Object> made = tree[i].types[c - 1]->create();
                // Ownership passes from the Object pointer to a Component one. The cast holds
                // because the type was looked up from a component.
                Component& added =
                    to.AddComponent(std::unique_ptr<Component>(static_cast<Component*>(made.release())));
                if (!components[c]->IsEnabled()) {
                    added.SetEnabled(false);
                }
                remap.Add(*components[c], added);
            }
        }
        remap.Seal();
        for (size_t i = 0; i < tree.size(); ++i) {
            const auto& from = tree[i].object->Components();
            // Pairing by index relies on the clone's components standing in the same order as the
            // template's, with the transform first.
            const auto& to = clones[i]->Components();
            for (size_t c = 1; c < from.size(); ++c) {
                Object* source = from[c].get();
                Object* target = to[c].get();
                CopyFields(*tree[i].types[c - 1], source, target, remap);
            }
        }
    }
    // The original is always among the pairs, be it the object, its transform or another
    // component, so this yields its clone. The const_cast only fits Remap's signature; nothing is
    // written through it.
    return *remap(const_cast<Object*>(&original));
}

} // namespace engine
