// Layer masks written in files as lists of the layer names that the project's PhysicsSettings gives, and the
// check's lines for names no layer has.
#include "engine/EngineTypes.h"
#include "engine/core/Runtime.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/view/Camera.h"

#include <gtest/gtest.h>

namespace {

// A name's place in the list is its layer number: Default is 0, UI 5, Ground 6, Player 7 and
// Monster 8. The empty entries hold places open, and removing one would shift every later layer
// and so the expected bits below.
const char* kSettings =
    R"({"type": "PhysicsSettings", "fields": {"layers": ["Default", "", "Ignore Raycast", "", "", "UI", "Ground", "Player", "Monster"]}})";

// Makes a project with one scene whose camera has the given mask. The mask is pasted into the JSON
// unquoted, so the caller passes JSON text: a list, a number or something wrong on purpose. Null
// settings leave out the asset that names the layers.
engine::ProjectSources Project(const std::string& mask, const char* settings = kSettings) {
    engine::ProjectSources sources;
    sources.directory = "layer-names";
    if (settings != nullptr) {
        sources.assets.push_back({"data/PhysicsSettings.asset.json", settings});
    }
    sources.scenes = {{"scenes/Arena.scene.json", R"({"objects": [{"name": "Eye", "components": [
        {"type": "Camera", "fields": {"cullingMask": )" +
                                                      mask + R"(}}]}]})"}};
    sources.buildList = engine::ProjectFile{"scenes/build.json", R"({"scenes": ["Arena"]})"};
    return sources;
}

TEST(LayerNames, AMaskMayListLayerNamesOrStayANumber) {
    engine::RegisterEngineTypes();
    // Each name sets the bit of its layer, so Monster, Default and Ground give 256 + 1 + 64 = 321
    // in whatever order they are listed. A repeated name sets the same bit again and changes
    // nothing, an empty list gives 0, and a plain number is taken as it is.
    const struct {
        const char* mask;
        uint32_t bits;
    } cases[] = {{R"(["UI"])", 1u << 5},
                 {R"(["Monster", "Default", "Ground"])", (1u << 8) | 1u | (1u << 6)},
                 {R"(["Player", "Player"])", 1u << 7},
                 {"[]", 0u},
                 {"288", 288u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        // Each case gets its own runtime, so neither the layer names nor the scene of the previous
        // case can affect it.
        engine::Runtime runtime;
        engine::ProjectLoader::Load(runtime, Project(c.mask));
        runtime.LoadSceneNow(0);
        EXPECT_EQ(runtime.FindObjectByName("Eye")->GetComponent<engine::Camera>()->cullingMask, c.bits);
    }
}

TEST(LayerNames, TheCheckNamesTheFileTheFieldAndTheUnknownLayer) {
    engine::RegisterEngineTypes();
    // The problem text is a piece of the expected line and not always all of it, so it is searched
    // for below. The index in cullingMask[1] counts list entries from 0.
    const struct {
        std::string mask;
        const char* settings;
        const char* problem;
    } cases[] = {
        {R"(["UI", "Monstr"])", kSettings,
         "Arena.scene.json: object 'Eye', component Camera, field 'cullingMask[1]': no layer named 'Monstr' "
         "(the "
         "layers are named in data/PhysicsSettings.asset.json)"},
        {R"([""])", kSettings, "field 'cullingMask[0]': no layer named ''"},
        {R"([5])", kSettings, "field 'cullingMask[0]': expected a layer's name as text, got"},
        {R"(["UI"])", nullptr,
         "field 'cullingMask[0]': no layer named 'UI' (no asset of the project names the layers)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        const std::vector<std::string> problems = engine::ProjectLoader::Check(Project(c.mask, c.settings));
        // One line exactly: in the first case UI is known and must not be reported along with
        // Monstr. The assertion also guards the call to front.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
    }
    engine::ProjectSources twice = Project(R"(["UI"])");
    // The second asset has the same content as the first and is still refused, with the blame on
    // the one added later. UI still resolves, so the mask adds no second problem.
    twice.assets.push_back({"data/MorePhysics.asset.json", kSettings});
    const std::vector<std::string> problems = engine::ProjectLoader::Check(twice);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems.front(), "data/MorePhysics.asset.json: only one asset may name the layers, and "
                                "data/PhysicsSettings.asset.json does");
}

} // namespace
