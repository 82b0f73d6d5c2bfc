#pragma once
// Small component, asset and record types that exercise every kind of serialized field, registered once.
// The fuzzers read into them too.
#include "engine/core/Component.h"
#include "engine/core/EnumRange.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/CallbackList.h"
#include "engine/data/reflection/DataAsset.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <filesystem>
#include <string>
#include <vector>

namespace datatest {

enum class Mode : int32_t { Off = 0, On = 1, Auto = 2 };
constexpr engine::EnumRange<Mode> EnumRangeOf(Mode) {
    return {Mode::Off, Mode::Auto};
}

struct Band {
    int32_t Min = 0;
    int32_t Max = 0;
    std::string label;
    int32_t cached = 0; // run-time only
    static void Reflect(engine::TypeBuilder<Band>& type);
};

class TestAsset : public engine::DataAsset {
public:
    bool flag = false;
    int32_t count = 0;
    uint32_t size = 0;
    float speed = 0.0f;
    std::string title;
    Mode mode = Mode::Off;
    glm::vec2 range{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 color{0.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    Band band;
    std::vector<int32_t> numbers;
    std::vector<Band> bands;
    std::vector<std::vector<int32_t>> grid;
    std::vector<std::string> names;
    engine::Handle<TestAsset> other;
    engine::Handle<engine::SceneObject> prefab;
    engine::Handle<engine::Object> anything;
    engine::CallbackList<> changed;
    int32_t runtimeOnly = 7; // not serialized

    void Bump() { ++count; }
    void Add(int32_t amount) { count += amount; }
    void SetMode(Mode value) { mode = value; }
    void Scale(float factor) { speed *= factor; }
    void SetTitle(std::string text) { title = std::move(text); }
    void SetFlag(bool value) { flag = value; }
    void SetFlag(TestAsset* from) { flag = from->flag; }
    void Link(TestAsset* asset) { other = asset; }
    void Fail() { throw engine::InvalidOperationError("Fail was called"); }
    void Absorb(TestAsset& from) { count += from.count; }
    void CountInto(TestAsset& into) const { into.count += count; }
    void Report() const { ++reports; }
    mutable int32_t reports = 0; // run-time only
    static void Reflect(engine::TypeBuilder<TestAsset>& type);
};

class DerivedAsset final : public TestAsset {
public:
    float extra = 0.0f;
    static void Reflect(engine::TypeBuilder<DerivedAsset>& type);
};

// Records its lifecycle steps with the fields it saw, for the order and the field checks.
class Probe : public engine::Component {
public:
    int32_t hp = 0;
    engine::Handle<Probe> buddy;
    engine::Handle<engine::SceneObject> target;
    engine::Handle<engine::Transform> point;
    engine::Handle<TestAsset> asset;
    engine::CallbackList<int32_t> onHit;
    std::vector<int32_t> hits;  // run-time only
    int32_t runtimeCounter = 0; // run-time only

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Hit(int32_t amount) { hits.push_back(amount); }
    void Ping() { hits.push_back(-1); }
    static void Reflect(engine::TypeBuilder<Probe>& type);
};

// The steps Probe components ran, as "Awake Name hp=5" lines.
std::vector<std::string>& Steps();

void RegisterTypes();

// The checked-in fixture project, and a fresh scratch folder for the files the running test writes.
std::filesystem::path FixtureProject();
std::filesystem::path ScratchFolder();

} // namespace datatest
