#pragma once
// A headless runtime with helpers that place objects with physics components, shared by the physics tests.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace physics_test {

// Writes down every trigger contact its object hears of, and may act on it.
class ContactRecorder : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override {
        entered.push_back(other.GetObject().GetName());
        if (onEnter) {
            onEnter(other);
        }
    }
    std::vector<std::string> entered;
    std::function<void(engine::Collider&)> onEnter;
};

class PhysicsScene : public ::testing::Test {
protected:
    PhysicsScene() {
        engine::Log::SetEcho(false);
        engine::Log::SetCapture(true);
        engine::Log::ClearCapture();
    }
    ~PhysicsScene() override { engine::Log::SetCapture(false); }

    engine::SceneObject& Place(const std::string& name, const glm::vec3& position) {
        engine::SceneObject& object = runtime.CreateObject(name);
        object.GetTransform().SetPosition(position);
        return object;
    }
    template <typename T>
    T& Add(engine::SceneObject& object) {
        return object.AddComponent<T>();
    }
    // Frames until that many fixed steps have run.
    void Steps(int count) { runtime.StepSeconds(count * runtime.FixedDeltaTime()); }
    // Every error line logged since the test began.
    int Errors() const { return engine::Log::CountCaptured(engine::LogLevel::Error, "", false); }

    engine::Runtime runtime;
};

} // namespace physics_test
