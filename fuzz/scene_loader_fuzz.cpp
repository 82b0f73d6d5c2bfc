// Arbitrary text as a scene file and as a prefab file of a small project. The check and the loader must
// agree; a project they accept must load its scene, clone, invoke its callback lists and run a frame.
#include "DataTestTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/cloning/Instantiate.h"
#include "engine/data/json/DataError.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

engine::ProjectSources Project(const std::string& scene, const std::string& prefab) {
    engine::ProjectSources sources;
    sources.assets.push_back(
        {"data/Gem.asset.json",
         R"({"type": "DerivedAsset", "fields": {"count": 2, "other": {"asset": "Gem"}}})"});
    sources.prefabs.push_back({"prefabs/Orb.prefab.json", prefab});
    sources.scenes.push_back({"scenes/Field.scene.json", scene});
    sources.buildList = engine::ProjectFile{"scenes/build.json", R"({"scenes": ["Field"]})"};
    return sources;
}

const char* const kPrefab =
    R"({"components": [{"type": "Probe", "fields": {"hp": 1, "target": {"object": "Orb"}}}]})";
const char* const kScene =
    R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"target": {"prefab": "Orb"}}}]}]})";

void Run(const engine::ProjectSources& sources) {
    const bool accepted = engine::ProjectLoader::Check(sources).empty();
    engine::Runtime runtime;
    try {
        engine::ProjectLoader::Load(runtime, sources);
    } catch (const engine::DataError&) {
        if (accepted) {
            std::abort(); // the check and the loader disagree
        }
        return;
    }
    if (!accepted) {
        std::abort();
    }
    runtime.LoadSceneNow(0);
    engine::Instantiate(*runtime.GetSystem<engine::AssetDatabase>().FindPrefab("Orb"), nullptr);
    for (engine::SceneObject* root : std::vector<engine::SceneObject*>(runtime.ActiveScene().RootObjects())) {
        engine::Instantiate(*root);
    }
    std::vector<datatest::Probe*> probes;
    runtime.FindComponents(probes, true);
    for (datatest::Probe* probe : probes) {
        try {
            probe->onHit.Invoke(3);
        } catch (const engine::Error&) {
            // An operation may refuse its argument; that reaches the invoker, as it should.
        }
    }
    runtime.StepFrame();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEcho(false);
    engine::Log::SetCapture(false);
    datatest::RegisterTypes();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Run(Project(text, kPrefab));
    Run(Project(kScene, text));
    datatest::Steps().clear();
    return 0;
}
