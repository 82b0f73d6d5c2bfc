/*
 * Gives each navigation test its own runtime and a freshly cleared log capture. Floor and Obstacle
 * only add source geometry, so a test calls BuildNavMesh on Nav() afterwards to turn it into a
 * mesh, and then usually adds agents. Errors counts from the capture that the constructor started,
 * which is state shared by the whole process and not owned by the fixture.
 */
#pragma once
// A headless runtime with a walled-in floor and helpers that place obstacles and agents, shared by the
// navigation tests.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavigationStatic.h"

#include <gtest/gtest.h>
#include <string>

namespace nav_test {

class NavScene : public ::testing::Test {
protected:
    NavScene() {
        engine::Log::SetEcho(false);
        engine::Log::SetCapture(true);
        engine::Log::ClearCapture();
    }
    // This body runs before the runtime member is destroyed, so whatever the runtime logs while
    // shutting down is no longer captured.
    ~NavScene() override { engine::Log::SetCapture(false); }

    engine::NavigationStatic& Floor(const glm::vec3& center, const glm::vec3& size) {
        auto& source = runtime.CreateObject("Floor").AddComponent<engine::NavigationStatic>();
        // The object's transform carries the position and the plane stays centred on its local
        // origin, so moving the object later moves the geometry with it.
        source.GetTransform().SetPosition(center);
        source.SetPlane(glm::vec3(0.0f), size);
        return source;
    }
    engine::NavigationStatic& Obstacle(const glm::vec3& center, const glm::vec3& size) {
        auto& source = runtime.CreateObject("Obstacle").AddComponent<engine::NavigationStatic>();
        source.GetTransform().SetPosition(center);
        // The box is centred on the object, so one that should stand on the ground needs a centre
        // at half its height, as with centre y = 1 and height 2.
        source.SetBox(glm::vec3(0.0f), size);
        return source;
    }
    engine::NavMeshAgent& Agent(const std::string& name, const glm::vec3& at) {
        engine::SceneObject& object = runtime.CreateObject(name);
        // The position is set before the component is added, so the agent starts at its place and
        // not at the origin.
        object.GetTransform().SetPosition(at);
        return object.AddComponent<engine::NavMeshAgent>();
    }
    engine::NavSystem& Nav() { return runtime.GetSystem<engine::NavSystem>(); }
    // Every error line logged since the test began.
    int Errors() const { return engine::Log::CountCaptured(engine::LogLevel::Error, "", false); }

    engine::Runtime runtime;
};

} // namespace nav_test
