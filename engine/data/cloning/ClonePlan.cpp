#include "engine/data/cloning/ClonePlan.h"

#include "engine/core/Error.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/CallbackList.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace engine {

namespace {

// Plans by the slot of their template's root in the object table: an index, not a lookup. A slot is taken
// by another object once its object is freed; that object's plan does not match (its instance id differs)
// and is made anew.
struct PlanCache {
    std::vector<std::shared_ptr<const ClonePlan>> bySlot;
    size_t count = 0;    // plans held
    size_t sweepAt = 64; // forget the plans of freed templates whenever the count has doubled since
};

PlanCache& Plans() {
    static PlanCache plans;
    return plans;
}

char* BytesOf(Object& object) {
    return reinterpret_cast<char*>(&object);
}

// The size of a field that is copied as its bytes, or 0.
size_t PlainSize(FieldKind kind) {
    switch (kind) {
    case FieldKind::Bool:
        return sizeof(bool);
    case FieldKind::Int32:
    case FieldKind::Enum:
        return sizeof(int32_t);
    case FieldKind::UInt32:
        return sizeof(uint32_t);
    case FieldKind::Float:
        return sizeof(float);
    case FieldKind::Vec2:
        return sizeof(glm::vec2);
    case FieldKind::Vec3:
        return sizeof(glm::vec3);
    case FieldKind::Vec4:
        return sizeof(glm::vec4);
    case FieldKind::Quat:
        return sizeof(glm::quat);
    default:
        return 0;
    }
}

const TypeInfo& RecordTypeOf(const FieldInfo& field) {
    const TypeInfo* record = field.RecordType();
    if (record == nullptr) {
        throw InvalidOperationError("the record type of field '" + field.name + "' is not registered");
    }
    return *record;
}

// A handle is the slot and generation of its target whatever it is typed to (checked where reference
// fields are described), so a clone reads and writes one as its bits.
uint64_t HandleBits(const void* handle) {
    uint64_t bits;
    std::memcpy(&bits, handle, sizeof bits);
    return bits;
}

void SetHandleBits(void* handle, uint64_t bits) {
    std::memcpy(handle, &bits, sizeof bits);
}

uint64_t HandleBitsOf(const Object* target) {
    const Handle<Object> handle(target);
    return HandleBits(&handle);
}

Object* TargetOf(uint64_t handleBits) {
    Handle<Object> handle;
    std::memcpy(static_cast<void*>(&handle), &handleBits, sizeof handle); // trivially copyable
    return handle.Get();
}

// The sizes that fields and their blocks usually have copy without a call.
void CopyBytes(void* to, const void* from, uint32_t size) {
    switch (size) {
    case 4:
        std::memcpy(to, from, 4);
        break;
    case 8:
        std::memcpy(to, from, 8);
        break;
    case 12:
        std::memcpy(to, from, 12);
        break;
    case 16:
        std::memcpy(to, from, 16);
        break;
    default:
        std::memcpy(to, from, size);
        break;
    }
}

} // namespace

std::shared_ptr<const ClonePlan> ClonePlan::For(const SceneObject& root) {
    PlanCache& plans = Plans();
    if (root.Slot() >= plans.bySlot.size()) {
        plans.bySlot.resize(root.Slot() + 1);
    }
    std::shared_ptr<const ClonePlan>& slot = plans.bySlot[root.Slot()];
    if (slot != nullptr && slot->Matches(root)) {
        return slot;
    }
    if (slot != nullptr) {
        slot.reset(); // a template that cannot be cloned keeps no plan
        --plans.count;
    }
    slot = std::shared_ptr<const ClonePlan>(new ClonePlan(root));
    if (++plans.count >= plans.sweepAt) {
        for (std::shared_ptr<const ClonePlan>& plan : plans.bySlot) {
            if (plan != nullptr && plan->root_.Get() == nullptr) {
                plan.reset();
                --plans.count;
            }
        }
        plans.sweepAt = std::max<size_t>(64, plans.count * 2);
    }
    return slot;
}

ClonePlan::ClonePlan(const SceneObject& root) : root_(&root), typesVersion_(TypeRegistry::Version()) {
    AddNode(root, -1);
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const SceneObject& object = *nodes_[i].object;
        nodes_[i].firstTarget = static_cast<uint32_t>(targets_.size());
        targets_.push_back(&object);
        targets_.push_back(&object.GetTransform());
        nodes_[i].firstComponent = static_cast<uint32_t>(components_.size());
        const auto& components = object.Components();
        for (size_t c = 1; c < components.size(); ++c) {
            Component& component = *components[c];
            const TypeInfo* type = TypeRegistry::Instance().TypeOf(component);
            if (type == nullptr || !type->create) {
                throw InvalidOperationError(
                    "cannot clone '" + object.GetName() + "': its component of type " +
                    (type != nullptr ? type->name : std::string(typeid(component).name())) +
                    (type != nullptr ? " cannot be created" : " is not registered"));
            }
            components_.push_back({&component, component.GetInstanceID(), type});
            targets_.push_back(&component);
        }
        nodes_[i].componentCount = static_cast<uint32_t>(components.size() - 1);
        nodes_[i].firstChild = static_cast<uint32_t>(nodes_.size());
        nodes_[i].childCount = static_cast<uint32_t>(object.GetTransform().ChildCount());
        for (const Transform* child : object.GetTransform().Children()) {
            AddNode(child->GetObject(), static_cast<int32_t>(i));
        }
    }
    for (size_t i = 0; i < targets_.size(); ++i) {
        sortedTargets_.emplace_back(targets_[i], static_cast<int32_t>(i));
    }
    std::sort(sortedTargets_.begin(), sortedTargets_.end());
    for (const Node& node : nodes_) {
        for (uint32_t c = 0; c < node.componentCount; ++c) {
            const PlannedComponent& planned = components_[node.firstComponent + c];
            Object& component = *planned.component;
            AddSteps(*planned.type, {BytesOf(component), node.firstTarget + 2 + c, 0}, &component);
        }
    }
}

void ClonePlan::AddNode(const SceneObject& object, int32_t parent) {
    nodes_.push_back({&object, object.GetInstanceID(), parent, 0, 0, 0, 0, 0});
}

// The template has the plan's shape when every object and component is still where the plan saw it; ids
// are never reused, so an id that matches is the very object the plan points at. A type registered since
// may have added fields to a base of the planned types.
bool ClonePlan::Matches(const SceneObject& root) const {
    if (root.GetInstanceID() != nodes_.front().instanceId || typesVersion_ != TypeRegistry::Version()) {
        return false;
    }
    for (const Node& node : nodes_) {
        const auto& components = node.object->Components();
        if (components.size() != node.componentCount + 1) {
            return false;
        }
        for (uint32_t c = 0; c < node.componentCount; ++c) {
            if (components[c + 1]->GetInstanceID() != components_[node.firstComponent + c].instanceId) {
                return false;
            }
        }
        const auto& children = node.object->GetTransform().Children();
        if (children.size() != node.childCount) {
            return false;
        }
        for (uint32_t c = 0; c < node.childCount; ++c) {
            if (children[c]->GetObject().GetInstanceID() != nodes_[node.firstChild + c].instanceId) {
                return false;
            }
        }
    }
    return true;
}

// `owner` is where the fields of `address` (the component, or a record inside it) start.
void ClonePlan::AddSteps(const TypeInfo& type, const Field& owner, void* address) {
    for (const FieldInfo* field : type.AllFields()) {
        auto* at = static_cast<const char*>(field->address(address));
        AddStep(*field, {at, owner.owner, owner.offset + static_cast<int32_t>(at - owner.from)});
    }
}

void ClonePlan::AddStep(const FieldInfo& field, const Field& at) {
    switch (field.kind) {
    case FieldKind::Record:
        AddSteps(RecordTypeOf(field), at, const_cast<char*>(at.from));
        break;
    case FieldKind::String:
    case FieldKind::List:
    case FieldKind::CallbackList:
        values_.push_back({at, &field});
        break;
    case FieldKind::Reference: {
        const uint64_t bits = HandleBits(at.from);
        const int32_t inside = IndexOf(field.reference.get(at.from));
        const uint32_t target = inside >= 0 ? static_cast<uint32_t>(inside) : OutsideIndex(bits);
        references_.push_back({at, target, bits, &field});
        break;
    }
    default: {
        const auto size = static_cast<uint32_t>(PlainSize(field.kind));
        // Neighbours in memory copy as one block.
        if (!blocks_.empty() && blocks_.back().owner == at.owner &&
            blocks_.back().offset + static_cast<int32_t>(blocks_.back().size) == at.offset) {
            blocks_.back().size += size;
        } else {
            blocks_.push_back({at, size});
        }
        break;
    }
    }
}

// The index in a clone's list that the references to this outside object (or to none) take.
uint32_t ClonePlan::OutsideIndex(uint64_t handleBits) {
    auto found = std::find(outside_.begin(), outside_.end(), handleBits);
    if (found == outside_.end()) {
        found = outside_.insert(outside_.end(), handleBits);
    }
    return static_cast<uint32_t>(targets_.size() + static_cast<size_t>(found - outside_.begin()));
}

int32_t ClonePlan::IndexOf(const Object* target) const {
    if (target == nullptr) {
        return -1;
    }
    const auto found =
        std::lower_bound(sortedTargets_.begin(), sortedTargets_.end(), target,
                         [](const auto& entry, const Object* key) { return entry.first < key; });
    return found != sortedTargets_.end() && found->first == target ? found->second : -1;
}

Object* ClonePlan::Remap(Object* target, Object* const* made) const {
    const int32_t index = IndexOf(target);
    return index >= 0 ? made[index] : target;
}

void ClonePlan::CopyFields(Object** made) const {
    // The outside objects as they are now: a reference to one that is gone since copies as an empty one.
    for (size_t i = 0; i < outside_.size(); ++i) {
        made[targets_.size() + i] = TargetOf(outside_[i]);
    }
    for (const Block& block : blocks_) {
        CopyBytes(BytesOf(*made[block.owner]) + block.offset, block.from, block.size);
    }
    for (const Reference& reference : references_) {
        char* to = BytesOf(*made[reference.owner]) + reference.offset;
        if (HandleBits(reference.from) == reference.expected) [[likely]] {
            SetHandleBits(to, HandleBitsOf(made[reference.target]));
        } else {
            CopyChangedReference(reference, to, made);
        }
    }
    for (const Value& value : values_) {
        CopyValue(*value.field, const_cast<char*>(value.from), BytesOf(*made[value.owner]) + value.offset,
                  made);
    }
}

// Pointed elsewhere since: an object of the type the template's field holds, or its counterpart, which has
// that type.
void ClonePlan::CopyChangedReference(const Reference& reference, void* to, Object* const* made) const {
    const ReferenceOps& ops = reference.field->reference;
    ops.set(to, Remap(ops.get(reference.from), made));
}

void ClonePlan::CopyRecord(const TypeInfo& type, void* from, void* to, Object* const* made) const {
    for (const FieldInfo* field : type.AllFields()) {
        CopyValue(*field, field->address(from), field->address(to), made);
    }
}

// Values inside lists, whose length differs from clone to clone of a changing template: by their field
// descriptions, with references looked up.
void ClonePlan::CopyValue(const FieldInfo& field, void* from, void* to, Object* const* made) const {
    if (const size_t size = PlainSize(field.kind); size != 0) {
        std::memcpy(to, from, size);
        return;
    }
    switch (field.kind) {
    case FieldKind::String:
        *static_cast<std::string*>(to) = *static_cast<const std::string*>(from);
        break;
    case FieldKind::Record:
        CopyRecord(RecordTypeOf(field), from, to, made);
        break;
    case FieldKind::List: {
        const size_t size = field.list.size(from);
        field.list.resize(to, 0);
        field.list.resize(to, size);
        for (size_t i = 0; i < size; ++i) {
            CopyValue(*field.element, field.list.element(from, i), field.list.element(to, i), made);
        }
        break;
    }
    case FieldKind::Reference:
        field.reference.set(to, Remap(field.reference.get(from), made));
        break;
    case FieldKind::CallbackList: {
        std::vector<CallbackEntry> entries = field.callbackList(from)->Entries();
        for (CallbackEntry& entry : entries) {
            entry.target = Handle<Object>(Remap(entry.target.Get(), made));
            if (auto* object = std::get_if<Handle<Object>>(&entry.argument)) {
                *object = Handle<Object>(Remap(object->Get(), made));
            }
        }
        field.callbackList(to)->SetEntries(std::move(entries));
        break;
    }
    default:
        break;
    }
}

} // namespace engine
