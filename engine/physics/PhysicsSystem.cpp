/*
 * Drives the Bullet world from the engine's frame and answers ray and sphere queries against it. A
 * step sets gravity, takes object poses in and simulates; the trigger pairs it finds wait in the
 * world's own list until DispatchContacts tells the components on both sides. Queries share the
 * stamp syncedFrame_, so poses are taken in once per frame, and a step resets it to force a fresh
 * sync. Settings are read through a handle with defaults behind it.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {
bool Usable(const Collider* collider) {
    return collider != nullptr && collider->IsInWorld() && collider->IsActiveAndEnabled();
}

// Every enabled component of the receiver's object hears of the other collider, while both still stand. A
// listener may do anything, even free both, so each call is followed by a look through the handles.
void Notify(const Handle<Collider>& receiver, const Handle<Collider>& other) {
    for (size_t i = 0;; ++i) {
        Collider* listening = receiver.Get();
        Collider* met = other.Get();
        // The size is read anew on each pass because a listener may have removed components. A
        // listener that disables either collider ends the round for the components after it.
        if (!Usable(listening) || !Usable(met) || i >= listening->GetObject().Components().size()) {
            return;
        }
        Component& component = *listening->GetObject().Components()[i];
        if (!component.IsActiveAndEnabled()) {
            continue;
        }
        try {
            component.OnTriggerEnter(*met);
        } catch (...) {
            // A throwing listener is logged and passed over, so the remaining components still
            // hear of the contact.
            Log::Error(DescribeError(std::current_exception()));
        }
    }
}
} // namespace

PhysicsSystem::PhysicsSystem(Runtime& runtime)
    : runtime_(runtime), defaults_(std::make_unique<PhysicsSettings>()),
      world_(std::make_unique<detail::BulletWorld>()) {
    AdoptProjectSettings();
}

// Defined here because the header only forward-declares BulletWorld, and unique_ptr needs the
// complete type to delete it.
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::Current() {
    return Runtime::Current().GetSystem<PhysicsSystem>();
}

const PhysicsSettings& PhysicsSystem::Settings() const {
    const PhysicsSettings* settings = settings_.Get();
    return settings != nullptr ? *settings : *defaults_;
}

void PhysicsSystem::SetSettings(const PhysicsSettings& settings) {
    // Comes first, so an asset that is refused leaves the earlier settings in use.
    settings.Validate();
    settings_ = Handle<PhysicsSettings>(&settings);
}

void PhysicsSystem::AdoptProjectSettings() {
    const AssetDatabase* database = runtime_.FindSystem<AssetDatabase>();
    // Settings that are still alive win, so an asset given through SetSettings survives later
    // scene loads.
    if (settings_.IsAlive() || database == nullptr) {
        return;
    }
    if (const auto* settings = database->FindFirstOfType<PhysicsSettings>()) {
        try {
            SetSettings(*settings);
        } catch (const Error&) {
            Log::Error(DescribeError(std::current_exception()));
        }
    }
}

void PhysicsSystem::OnSceneBuilt(Scene&) {
    AdoptProjectSettings();
}

bool PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                            float maxDistance, LayerMask mask, TriggerQuery triggers) {
    SyncIfStale();
    return world_->Queries().Raycast(origin, direction, maxDistance, mask, triggers, hit);
}

size_t PhysicsSystem::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                                    LayerMask mask, TriggerQuery triggers) {
    SyncIfStale();
    world_->Queries().OverlapSphere(center, radius, mask, triggers, results);
    return results.size();
}

size_t PhysicsSystem::SimulatedObjectCount() const {
    return world_->ProxyCount();
}

void PhysicsSystem::SyncTransforms() {
    world_->SyncTransforms();
    syncedFrame_ = runtime_.FrameCount();
}

void PhysicsSystem::SyncIfStale() {
    // The first query of a frame pays for the sync. Objects moved after it in the same frame need
    // an explicit SyncTransforms before a query takes them in.
    if (syncedFrame_ != runtime_.FrameCount()) {
        SyncTransforms();
    }
}

void PhysicsSystem::Step(float deltaTime) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(deltaTime > 0.0f)) {
        return;
    }
    world_->SetGravity(Settings().gravity);
    world_->SyncTransforms();
    world_->Step(deltaTime);
    syncedFrame_ =
        -1; // objects moved by the step's listeners and later phases are taken in by the next query
}

void PhysicsSystem::DispatchContacts() {
    // Listeners may switch, move or destroy colliders, and a handle tells whether each one still stands.
    std::vector<detail::TriggerPair>& contacts = world_->NewContacts();
    for (size_t i = 0; i < contacts.size(); ++i) {
        // A copy, so the handles passed to Notify stay valid even if the list changes under a
        // listener.
        const detail::TriggerPair pair = contacts[i];
        Notify(pair.first, pair.second);
        Notify(pair.second, pair.first);
    }
    contacts.clear();
}

} // namespace engine
