#include "engine/data/cloning/Instantiate.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/cloning/ClonePlan.h"

#include <memory>
#include <vector>

namespace engine {

namespace {

// A fresh object holds the defaults already; only what differs goes through the setters.
void CopyLocalPose(const Transform& from, Transform& to) {
    if (from.GetLocalPosition() != to.GetLocalPosition()) {
        to.SetLocalPosition(from.GetLocalPosition());
    }
    if (from.GetLocalRotation() != to.GetLocalRotation()) {
        to.SetLocalRotation(from.GetLocalRotation());
    }
    if (from.GetLocalScale() != to.GetLocalScale()) {
        to.SetLocalScale(from.GetLocalScale());
    }
}

void CopyTagAndLayer(const SceneObject& from, SceneObject& to) {
    if (from.Tag() != to.Tag()) {
        to.SetTag(from.Tag());
    }
    if (from.Layer() != to.Layer()) {
        to.SetLayer(from.Layer());
    }
}

void PlaceRoot(Transform& clone, const Transform& original, const ClonePlacement& placement) {
    switch (placement.mode) {
    case ClonePlacement::Mode::TemplatePose:
        clone.SetLocalScale(original.GetLocalScale());
        clone.SetPositionAndRotation(original.GetPosition(), original.GetRotation());
        break;
    case ClonePlacement::Mode::UnderParent:
        CopyLocalPose(original, clone);
        break;
    case ClonePlacement::Mode::AtPose:
        clone.SetLocalScale(original.GetLocalScale());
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

// The clone's counterparts of the plan's targets, in a buffer kept for the next clone; a clone started
// inside another (from a component's constructor) takes one of its own.
class Counterparts {
public:
    explicit Counterparts(size_t count) {
        std::vector<std::vector<Object*>>& spares = Spares();
        if (!spares.empty()) {
            buffer_ = std::move(spares.back());
            spares.pop_back();
        }
        buffer_.assign(count, nullptr);
    }
    ~Counterparts() { Spares().push_back(std::move(buffer_)); }
    Counterparts(const Counterparts&) = delete;
    Counterparts& operator=(const Counterparts&) = delete;
    Object** Data() { return buffer_.data(); }

private:
    static std::vector<std::vector<Object*>>& Spares() {
        static std::vector<std::vector<Object*>> spares;
        return spares;
    }
    std::vector<Object*> buffer_;
};

// Creates the clone's objects, parents first, each with its components, at the plan's indices in `made`.
void CreateTree(const ClonePlan& plan, const ClonePlacement& placement, Runtime& runtime, CloneBatch& batch,
                Object** made) {
    const auto& nodes = plan.Nodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const ClonePlan::Node& node = nodes[i];
        const SceneObject& from = *node.object;
        Transform* parent =
            i == 0 ? placement.parent
                   : &static_cast<SceneObject*>(made[nodes[static_cast<size_t>(node.parent)].firstTarget])
                          ->GetTransform();
        SceneObject& to = runtime.CreateObject(from.GetName(), parent);
        made[node.firstTarget] = &to;
        made[node.firstTarget + 1] = &to.GetTransform();
        if (i == 0) {
            batch.SetRoot(to);
        }
        if (!from.ActiveSelf()) {
            to.SetActive(false);
        }
        CopyTagAndLayer(from, to);
        if (i == 0) {
            PlaceRoot(to.GetTransform(), from.GetTransform(), placement);
        } else {
            CopyLocalPose(from.GetTransform(), to.GetTransform());
        }
        for (uint32_t c = 0; c < node.componentCount; ++c) {
            const ClonePlan::PlannedComponent& source = plan.Components()[node.firstComponent + c];
            std::unique_ptr<Object> object = source.type->create();
            Component& added =
                to.AddComponent(std::unique_ptr<Component>(static_cast<Component*>(object.release())));
            if (!source.component->IsEnabled()) {
                added.SetEnabled(false);
            }
            made[node.firstTarget + 2 + c] = &added;
        }
    }
}

// The clone's counterpart of the original: the root, or one of the root's components (0 the transform).
Object& CounterpartOf(const Object& original, const SceneObject& root, Object* const* made) {
    const auto& components = root.Components();
    for (size_t c = 0; c < components.size(); ++c) {
        if (components[c].get() == &original) {
            return *made[1 + c];
        }
    }
    return *made[0];
}

} // namespace

Object& detail::Clone(const Object& original, const ClonePlacement& placement) {
    const auto* component = dynamic_cast<const Component*>(&original);
    const SceneObject& root =
        component != nullptr ? component->GetObject() : static_cast<const SceneObject&>(original);
    Runtime& runtime = root.GetRuntime();
    if (placement.parent != nullptr && &placement.parent->GetObject().GetRuntime() != &runtime) {
        throw ArgumentError("the clone's parent belongs to another runtime");
    }
    const std::shared_ptr<const ClonePlan> plan = ClonePlan::For(root);
    Counterparts made(plan->MadeCount());
    {
        CloneBatch batch(runtime);
        CreateTree(*plan, placement, runtime, batch, made.Data());
        plan->CopyFields(made.Data());
    }
    return CounterpartOf(original, root, made.Data());
}

} // namespace engine
