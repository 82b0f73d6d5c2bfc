// Arbitrary text as a scene file and as a prefab file of a small project. A text the check accepts must
// load, build, clone and run a frame; one it refuses must also be refused by the loader.
#include "FuzzTypes.h"

#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataError.h"
#include "engine/data/Instantiate.h"
#include "engine/data/ProjectLoader.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

engine::ProjectSources Project(const std::string& scene, const std::string& prefab) {
    engine::ProjectSources sources;
    sources.assets.push_back({"data/Gem.asset.json", R"({"type": "Gem", "fields": {"count": 2, "other": {"asset": "Gem"}}})"});
    sources.prefabs.push_back({"prefabs/Orb.prefab.json", prefab});
    sources.scenes.push_back({"scenes/Field.scene.json", scene});
    sources.buildList = engine::ProjectFile{"scenes/build.json", R"({"scenes": ["Field"]})"};
    return sources;
}

const char* const kPrefab = R"({"components": [{"type": "Part", "fields": {"hp": 1, "node": {"object": "Orb"}}}]})";
const char* const kScene = R"({"objects": [{"name": "A", "components": [{"type": "Part", "fields": {"node": {"prefab": "Orb"}}}]}]})";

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
    const engine::SceneObject* orb = runtime.GetSystem<engine::AssetDatabase>().FindPrefab("Orb");
    engine::Instantiate(*orb, nullptr);
    for (engine::SceneObject* root : std::vector<engine::SceneObject*>(runtime.ActiveScene().RootObjects())) {
        engine::Instantiate(*root);
    }
    std::vector<fuzz::Part*> parts;
    runtime.FindComponents(parts, true);
    for (fuzz::Part* part : parts) {
        try {
            part->onHit.Invoke(3);
        } catch (const engine::Error&) {
            // An operation may refuse its argument; that reaches the invoker, as it should.
        }
    }
    runtime.StepFrame();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RegisterTypes();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Run(Project(text, kPrefab));
    Run(Project(kScene, text));
    return 0;
}
