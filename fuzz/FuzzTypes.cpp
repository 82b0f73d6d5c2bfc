/*
 * Gives the fuzz types their reflected form: each Reflect ties text names to members, and
 * RegisterTypes hands those functions to the type registry. Code that looks these types up by name
 * finds them only after RegisterTypes has run. Members without an entry stay outside the reflected
 * data.
 */
#include "FuzzTypes.h"

#include "engine/EngineTypes.h"
#include "engine/core/Log.h"

namespace fuzz {

void Band::Reflect(engine::TypeBuilder<Band>& type) {
    type.Field("Min", &Band::Min).Field("Max", &Band::Max).Field("weights", &Band::weights);
}

void Gem::Reflect(engine::TypeBuilder<Gem>& type) {
    type.Field("flag", &Gem::flag)
        .Field("count", &Gem::count)
        .Field("size", &Gem::size)
        .Field("speed", &Gem::speed)
        .Field("title", &Gem::title)
        .Field("kind", &Gem::kind)
        .Field("range", &Gem::range)
        .Field("offset", &Gem::offset)
        .Field("color", &Gem::color)
        .Field("turn", &Gem::turn)
        .Field("band", &Gem::band)
        .Field("bands", &Gem::bands)
        .Field("grid", &Gem::grid)
        .Field("names", &Gem::names)
        .Field("other", &Gem::other)
        .Field("anything", &Gem::anything)
        .Field("changed", &Gem::changed)
        .Operation("Add", &Gem::Add)
        .Operation("Scale", &Gem::Scale)
        .Operation("Rename", &Gem::Rename);
}

// hits has no entry here: it is run-time state that Awake and Hit append to, so reading fields
// does not fill it.
void Part::Reflect(engine::TypeBuilder<Part>& type) {
    type.Field("hp", &Part::hp)
        .Field("speed", &Part::speed)
        .Field("band", &Part::band)
        .Field("partner", &Part::partner)
        .Field("node", &Part::node)
        .Field("point", &Part::point)
        .Field("gem", &Part::gem)
        .Field("onHit", &Part::onHit)
        .Operation("Hit", &Part::Hit);
}

void RegisterTypes() {
    static bool registered = false;
    if (registered) {
        return;
    }
    // Set before the work, so a later call returns at once and the three types are registered a
    // single time per process.
    registered = true;
    engine::Log::SetEcho(false);
    engine::Log::SetCapture(false);
    engine::RegisterEngineTypes();
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    registry.Register<Band>("Band", &Band::Reflect);
    registry.Register<Gem, engine::DataAsset>("Gem", &Gem::Reflect);
    registry.Register<Part, engine::Component>("Part", &Part::Reflect);
}

} // namespace fuzz
