#pragma once
// What cloning a template's tree takes, worked out once per template: the objects parents first, each
// component's registered type, the copy steps of its serialized fields, and every reference inside the
// tree as an index. Each clone checks that the template still has the shape the plan was made from (the
// same objects and components, by instance id, and no type registered since) and makes a new plan when it
// has changed.
#include "engine/core/SceneObject.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class ClonePlan {
public:
    // The plan for the tree under `root`, made now or kept from an earlier clone of the same tree. Shared,
    // so that a clone started inside another (from a component's constructor) cannot free it in use.
    // InvalidOperationError when a component of the tree cannot be created from its type.
    static std::shared_ptr<const ClonePlan> For(const SceneObject& root);

    struct Node {
        const SceneObject* object;
        int32_t instanceId;
        int32_t parent;      // index of the parent node; -1 for the root
        uint32_t firstChild; // children are consecutive nodes
        uint32_t childCount;
        uint32_t firstComponent; // into Components(), the transform left out
        uint32_t componentCount;
        uint32_t firstTarget; // into Targets(): the object, its transform, then its components
    };
    struct PlannedComponent {
        Component* component; // the template's
        int32_t instanceId;
        const TypeInfo* type;
        uint32_t firstStep;
        uint32_t stepCount;
    };

    const std::vector<Node>& Nodes() const { return nodes_; }
    const std::vector<PlannedComponent>& Components() const { return components_; }
    // Everything of the template that a reference may name, in the order of the nodes; a clone keeps its
    // counterparts at the same indices.
    const std::vector<const Object*>& Targets() const { return targets_; }

    // Copies the serialized fields of planned component `index` from the template's to `to`; references
    // into the tree point at the counterparts in `made` (indexed like Targets()).
    void CopyFields(size_t index, Component& to, Object* const* made) const;

private:
    // Plain fields copy as their bytes (neighbours as one block); a reference still holding what it held
    // when the plan was made copies as the handle's bits (the counterpart's, inside the tree) without a
    // lookup; lists and callback lists go by their field descriptions.
    enum class StepKind : uint8_t { Bytes, String, InnerReference, OuterReference, Value };
    struct Step {
        StepKind kind;
        int32_t offset;    // from the component (as Object) to the field
        uint32_t operand;  // Bytes: the size; InnerReference: the target's index in Targets()
        uint32_t field;    // into fields_
        uint64_t expected; // references: the handle's bits when the plan was made
    };

    explicit ClonePlan(const SceneObject& root);
    void AddNode(const SceneObject& object, int32_t parent);
    bool Matches(const SceneObject& root) const;
    void AddSteps(const TypeInfo& type, const Object& component, void* owner);
    void AddStep(const FieldInfo& field, const Object& component, void* address);
    int32_t IndexOf(const Object* target) const;
    Object* Remap(Object* target, Object* const* made) const;
    void CopyReference(const Step& step, const void* from, void* to, Object* const* made) const;
    void CopyValue(const FieldInfo& field, void* from, void* to, Object* const* made) const;
    void CopyRecord(const TypeInfo& type, void* from, void* to, Object* const* made) const;

    std::vector<Node> nodes_;
    std::vector<PlannedComponent> components_;
    std::vector<Step> steps_;
    std::vector<const FieldInfo*> fields_; // what each step copies, for the ways other than its bytes
    std::vector<const Object*> targets_;
    std::vector<std::pair<const Object*, int32_t>> sortedTargets_; // for references changed since
    Handle<SceneObject> root_;
    uint64_t typesVersion_; // the type registry's, when the plan was made
};

} // namespace engine
