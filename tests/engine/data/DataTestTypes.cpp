/*
 * Describes the test types to the engine's type registry and records the lifecycle of Probe
 * components. Each Reflect function binds names to members, and RegisterTypes hands these
 * functions to the registry. Tests call RegisterTypes before they look up a type or load a
 * project. Probe's callbacks append lines to the list behind Steps, which the whole process
 * shares.
 */
#include "DataTestTypes.h"

#include "engine/EngineTypes.h"
#include "engine/core/SceneObject.h"

namespace datatest {

// The member cached is left out on purpose, as it exists only at run time.
void Band::Reflect(engine::TypeBuilder<Band>& type) {
    type.Field("Min", &Band::Min).Field("Max", &Band::Max).Field("label", &Band::label);
}

// New asset files list the fields in this order. SetFlag is overloaded, so each registration names
// the parameter type to pick one; runtimeOnly and reports are not registered.
void TestAsset::Reflect(engine::TypeBuilder<TestAsset>& type) {
    type.Field("flag", &TestAsset::flag)
        .Field("count", &TestAsset::count)
        .Field("size", &TestAsset::size)
        .Field("speed", &TestAsset::speed)
        .Field("title", &TestAsset::title)
        .Field("mode", &TestAsset::mode)
        .Field("range", &TestAsset::range)
        .Field("offset", &TestAsset::offset)
        .Field("color", &TestAsset::color)
        .Field("turn", &TestAsset::turn)
        .Field("band", &TestAsset::band)
        .Field("numbers", &TestAsset::numbers)
        .Field("bands", &TestAsset::bands)
        .Field("grid", &TestAsset::grid)
        .Field("names", &TestAsset::names)
        .Field("other", &TestAsset::other)
        .Field("prefab", &TestAsset::prefab)
        .Field("anything", &TestAsset::anything)
        .Field("changed", &TestAsset::changed)
        .Operation("Bump", &TestAsset::Bump)
        .Operation("Add", &TestAsset::Add)
        .Operation("SetMode", &TestAsset::SetMode)
        .Operation("Scale", &TestAsset::Scale)
        .Operation("SetTitle", &TestAsset::SetTitle)
        .Operation<bool>("SetFlag", &TestAsset::SetFlag)
        .Operation<TestAsset*>("SetFlag", &TestAsset::SetFlag)
        .Operation("Link", &TestAsset::Link)
        .Operation("Fail", &TestAsset::Fail)
        .Operation("Absorb", &TestAsset::Absorb)
        .Operation("CountInto", &TestAsset::CountInto)
        .Operation("Report", &TestAsset::Report)
        .Menu("TestAsset", "Tests/Test Asset", 1);
}

// Adds only its own field; the inherited ones come from the base named at registration.
void DerivedAsset::Reflect(engine::TypeBuilder<DerivedAsset>& type) {
    type.Field("extra", &DerivedAsset::extra).Menu("Derived", "Tests/Derived", 0);
}

void Probe::Awake() {
    // Includes hp to show which value the field held by the time Awake ran.
    Steps().push_back("Awake " + GetObject().GetName() + " hp=" + std::to_string(hp));
}
void Probe::OnEnable() {
    Steps().push_back("OnEnable " + GetObject().GetName());
}
void Probe::Start() {
    Steps().push_back("Start " + GetObject().GetName());
}

void Probe::Reflect(engine::TypeBuilder<Probe>& type) {
    type.Field("hp", &Probe::hp)
        .Field("buddy", &Probe::buddy)
        .Field("target", &Probe::target)
        .Field("point", &Probe::point)
        .Field("asset", &Probe::asset)
        .Field("onHit", &Probe::onHit)
        .Operation("Hit", &Probe::Hit)
        .Operation("Ping", &Probe::Ping);
}

std::vector<std::string>& Steps() {
    // Lives until the process ends, so lines from earlier tests remain unless they are cleared.
    static std::vector<std::string> steps;
    return steps;
}

void RegisterTypes() {
    // Every fixture set-up may call this, but the registry is filled only once.
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    engine::RegisterEngineTypes();
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    // Types follow those they use: Band is a field of TestAsset, which is the base of
    // DerivedAsset.
    registry.Register<Band>("TestBand", &Band::Reflect);
    registry.Register<TestAsset, engine::DataAsset>("TestAsset", &TestAsset::Reflect);
    registry.Register<DerivedAsset, TestAsset>("DerivedAsset", &DerivedAsset::Reflect);
    registry.Register<Probe, engine::Component>("Probe", &Probe::Reflect);
}

} // namespace datatest
