#include "engine/data/cloning/ClonePlan.h"

#include "engine/core/Error.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/CallbackList.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>
#include <unordered_map>

namespace engine {

namespace {

// Plans by template root. A root's address may come back for another object once it is freed; the plan
// then no longer matches (its instance ids differ) and is made anew.
using PlanCache = std::unordered_map<const SceneObject*, std::shared_ptr<const ClonePlan>>;

PlanCache& Plans() {
    static PlanCache plans;
    return plans;
}

const char* BytesOf(const Object& object) {
    return reinterpret_cast<const char*>(&object);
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

} // namespace

std::shared_ptr<const ClonePlan> ClonePlan::For(const SceneObject& root) {
    PlanCache& plans = Plans();
    std::shared_ptr<const ClonePlan>& slot = plans[&root];
    if (slot == nullptr || !slot->Matches(root)) {
        slot.reset(); // a template that cannot be cloned keeps no plan
        slot = std::shared_ptr<const ClonePlan>(new ClonePlan(root));
        // Forget the plans of freed templates whenever the cache has doubled since it last did.
        static size_t sweepAt = 64;
        if (plans.size() >= sweepAt) {
            std::erase_if(plans, [](const auto& entry) {
                return entry.second == nullptr || entry.second->root_.Get() == nullptr;
            });
            sweepAt = std::max<size_t>(64, plans.size() * 2);
        }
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
            components_.push_back({&component, component.GetInstanceID(), type, 0, 0});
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
    for (PlannedComponent& planned : components_) {
        planned.firstStep = static_cast<uint32_t>(steps_.size());
        AddSteps(*planned.type, *planned.component, static_cast<Object*>(planned.component));
        planned.stepCount = static_cast<uint32_t>(steps_.size()) - planned.firstStep;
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

void ClonePlan::AddSteps(const TypeInfo& type, const Object& component, void* owner) {
    for (const FieldInfo* field : type.AllFields()) {
        AddStep(*field, component, field->address(owner));
    }
}

void ClonePlan::AddStep(const FieldInfo& field, const Object& component, void* address) {
    const std::ptrdiff_t offset = static_cast<const char*>(address) - BytesOf(component);
    Step step{StepKind::Bytes, offset, 0, &field, nullptr, 0, -1};
    switch (field.kind) {
    case FieldKind::Record:
        AddSteps(RecordTypeOf(field), component, address);
        return;
    case FieldKind::String:
        step.kind = StepKind::String;
        break;
    case FieldKind::List:
        step.kind = StepKind::List;
        break;
    case FieldKind::CallbackList:
        step.kind = StepKind::CallbackList;
        break;
    case FieldKind::Reference:
        step.kind = StepKind::Reference;
        step.expected = field.reference.get(address);
        step.expectedIdentity = field.reference.identity(address);
        step.target = IndexOf(step.expected);
        break;
    default:
        step.size = static_cast<uint32_t>(PlainSize(field.kind));
        // Neighbours in memory copy as one block.
        if (!steps_.empty() && steps_.back().kind == StepKind::Bytes &&
            steps_.back().offset + steps_.back().size == offset) {
            steps_.back().size += step.size;
            return;
        }
        break;
    }
    steps_.push_back(step);
}

int32_t ClonePlan::IndexOf(const Object* target) const {
    const auto found =
        std::lower_bound(sortedTargets_.begin(), sortedTargets_.end(), target,
                         [](const auto& entry, const Object* key) { return entry.first < key; });
    return found != sortedTargets_.end() && found->first == target ? found->second : -1;
}

Object* ClonePlan::Remap(Object* target, const std::vector<Object*>& made) const {
    const int32_t index = target != nullptr ? IndexOf(target) : -1;
    return index >= 0 ? made[static_cast<size_t>(index)] : target;
}

void ClonePlan::CopyFields(size_t index, Component& to, const std::vector<Object*>& made) const {
    const PlannedComponent& planned = components_[index];
    const char* from = BytesOf(*static_cast<Object*>(planned.component));
    char* into = BytesOf(static_cast<Object&>(to));
    const auto first = steps_.begin() + planned.firstStep;
    for (auto step = first; step != first + planned.stepCount; ++step) {
        void* source = const_cast<char*>(from + step->offset);
        void* target = into + step->offset;
        switch (step->kind) {
        case StepKind::Bytes:
            std::memcpy(target, source, step->size);
            break;
        case StepKind::String:
            *static_cast<std::string*>(target) = *static_cast<const std::string*>(source);
            break;
        case StepKind::Reference:
            CopyReference(*step, source, target, made);
            break;
        case StepKind::List:
        case StepKind::CallbackList:
            CopyValue(*step->field, source, target, made);
            break;
        }
    }
}

// As planned unless the template's field has been pointed elsewhere since. Either way the target is of the
// type the template's field holds, or its counterpart, which has that type.
void ClonePlan::CopyReference(const Step& step, const void* from, void* to,
                              const std::vector<Object*>& made) const {
    const ReferenceOps& ops = step.field->reference;
    // Still the planned object of the tree, which is alive while the plan matches: no lookup needed.
    if (step.target >= 0 && ops.identity(from) == step.expectedIdentity) {
        ops.assign(to, made[static_cast<size_t>(step.target)]);
        return;
    }
    Object* current = ops.get(from);
    ops.assign(to, current == step.expected ? current : Remap(current, made));
}

void ClonePlan::CopyRecord(const TypeInfo& type, void* from, void* to,
                           const std::vector<Object*>& made) const {
    for (const FieldInfo* field : type.AllFields()) {
        CopyValue(*field, field->address(from), field->address(to), made);
    }
}

// Values inside lists, whose length differs from clone to clone of a changing template: by their field
// descriptions, with references looked up.
void ClonePlan::CopyValue(const FieldInfo& field, void* from, void* to,
                          const std::vector<Object*>& made) const {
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
