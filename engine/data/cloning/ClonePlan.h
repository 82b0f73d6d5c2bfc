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
    };

    const std::vector<Node>& Nodes() const { return nodes_; }
    const std::vector<PlannedComponent>& Components() const { return components_; }
    // Everything of the template that a reference may name, in the order of the nodes; a clone keeps its
    // counterparts at the same indices.
    const std::vector<const Object*>& Targets() const { return targets_; }
    // How many objects a clone lists for CopyFields: the counterparts of Targets(), then room for the
    // objects outside the tree that the template's references held when the plan was made.
    size_t MadeCount() const { return targets_.size() + outside_.size(); }

    // Copies the serialized fields of every planned component from the template's to its counterpart in
    // `made`, where the clone's objects stand at the indices of Targets() (the rest is filled here);
    // references into the tree point at the counterparts.
    void CopyFields(Object** made) const;

private:
    // The copy steps of all the tree's components, each list in one pass: a step reads the template's field
    // and writes the field at the same offset in made[owner].
    struct Field {
        const char* from;
        uint32_t owner;
        int32_t offset; // from the component (as Object) to the field
    };
    // Neighbouring plain fields, copied as their bytes.
    struct Block : Field {
        uint32_t size;
    };
    // A reference that still holds what it held when the plan was made gets the handle of made[target]:
    // the counterpart inside the tree, or the same object outside it (null once gone). Any other goes by
    // its field's description and a lookup.
    struct Reference : Field {
        uint32_t target;
        uint64_t expected; // the handle's bits
        const FieldInfo* field;
    };
    // Text, lists and callback lists, by their field descriptions.
    struct Value : Field {
        const FieldInfo* field;
    };

    explicit ClonePlan(const SceneObject& root);
    void AddNode(const SceneObject& object, int32_t parent);
    bool Matches(const SceneObject& root) const;
    void AddSteps(const TypeInfo& type, const Field& owner, void* address);
    void AddStep(const FieldInfo& field, const Field& at);
    uint32_t OutsideIndex(uint64_t handleBits);
    int32_t IndexOf(const Object* target) const;
    Object* Remap(Object* target, Object* const* made) const;
    void CopyChangedReference(const Reference& reference, void* to, Object* const* made) const;
    void CopyValue(const FieldInfo& field, void* from, void* to, Object* const* made) const;
    void CopyRecord(const TypeInfo& type, void* from, void* to, Object* const* made) const;

    std::vector<Node> nodes_;
    std::vector<PlannedComponent> components_;
    std::vector<Block> blocks_;
    std::vector<Reference> references_;
    std::vector<Value> values_;
    std::vector<const Object*> targets_;
    std::vector<uint64_t> outside_; // the handles' bits of the objects outside the tree, each once
    std::vector<std::pair<const Object*, int32_t>> sortedTargets_; // for references changed since
    Handle<SceneObject> root_;
    uint64_t typesVersion_; // the type registry's, when the plan was made
};

} // namespace engine
