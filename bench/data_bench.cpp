// The data layer's speed: loading a project, cloning a prefab, and a save-file round trip of one asset.
#include "bench/AllocationCounter.h"
#include "engine/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/cloning/Instantiate.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/data/reflection/JsonSerializer.h"

#include <array>
#include <benchmark/benchmark.h>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// These Google Benchmark cases time JSON loading, prefab cloning and serialization over small
// reflected types. Each case calls RegisterBenchTypes first, directly or through CloneBench,
// because the JSON text refers to the types by their registered names. Part and Node build that
// text for the project on disk and for the prefabs held in memory. The clone cases share
// CloneBench::Run, which takes a callable that makes one tree, so engine clones and hand-built
// trees are measured alike. BoltBuilder repeats the values and links of Node's text, so the two
// must change together.
struct BenchRecord {
    int32_t Min = 0;
    int32_t Max = 0;
    static void Reflect(engine::TypeBuilder<BenchRecord>& type) {
        type.Field("Min", &BenchRecord::Min).Field("Max", &BenchRecord::Max);
    }
};

// Twenty serialized fields of the kinds a game record has.
class BenchStats final : public engine::DataAsset {
public:
    int32_t level = 1, experience = 0, required = 100, points = 0, extra = 0, divisor = 3;
    float multiplier = 1.1f, power = 0.0f, health = 100.0f, crit = 5.5f, rate = 150.0f, range = 2.5f;
    std::string title = "Stats", folder = "Save";
    bool alive = true;
    glm::vec3 home{1.0f, 0.0f, -2.5f};
    glm::vec2 frequency{0.5f, 1.5f};
    BenchRecord damage{3, 9};
    std::vector<int32_t> history{1, 2, 3, 4};
    engine::Handle<BenchStats> bonus;

    // The names are the keys in the asset text that WriteBenchProject writes, so both must change
    // together; that text gives seven of the twenty fields.
    static void Reflect(engine::TypeBuilder<BenchStats>& type) {
        type.Field("level", &BenchStats::level)
            .Field("experience", &BenchStats::experience)
            .Field("required", &BenchStats::required)
            .Field("points", &BenchStats::points)
            .Field("extra", &BenchStats::extra)
            .Field("divisor", &BenchStats::divisor)
            .Field("multiplier", &BenchStats::multiplier)
            .Field("power", &BenchStats::power)
            .Field("health", &BenchStats::health)
            .Field("crit", &BenchStats::crit)
            .Field("rate", &BenchStats::rate)
            .Field("range", &BenchStats::range)
            .Field("title", &BenchStats::title)
            .Field("folder", &BenchStats::folder)
            .Field("alive", &BenchStats::alive)
            .Field("home", &BenchStats::home)
            .Field("frequency", &BenchStats::frequency)
            .Field("damage", &BenchStats::damage)
            .Field("history", &BenchStats::history)
            .Field("bonus", &BenchStats::bonus);
    }
};

// Four kinds of link: to a component, an object, a transform and an asset. The JSON gives the
// first three as an object path and the last as an asset name.
class BenchPart final : public engine::Component {
public:
    int32_t hp = 0;
    float speed = 0.0f;
    engine::Handle<BenchPart> partner;
    engine::Handle<engine::SceneObject> root;
    engine::Handle<engine::Transform> point;
    engine::Handle<BenchStats> stats;

    static void Reflect(engine::TypeBuilder<BenchPart>& type) {
        type.Field("hp", &BenchPart::hp)
            .Field("speed", &BenchPart::speed)
            .Field("partner", &BenchPart::partner)
            .Field("root", &BenchPart::root)
            .Field("point", &BenchPart::point)
            .Field("stats", &BenchPart::stats);
    }
};

// Several cases call this in one process, so the static flag lets only the first call register the
// types and set the log.
void RegisterBenchTypes() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::RegisterEngineTypes();
        engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
        registry.Register<BenchRecord>("BenchRecord", &BenchRecord::Reflect);
        registry.Register<BenchStats, engine::DataAsset>("BenchStats", &BenchStats::Reflect);
        registry.Register<BenchPart, engine::Component>("BenchPart", &BenchPart::Reflect);
        engine::Log::SetEcho(false);
        engine::Log::SetCapture(false);
    }
}

// The raw strings carry the JSON quotes around each argument. One path serves both partner and
// point: Part(1, "Bolt/Branch0", "Bolt", "Stats") gives hp 1, partner and point at Bolt/Branch0,
// and root at Bolt. Nothing is escaped, so a name must hold no quote or backslash.
std::string Part(int hp, const std::string& partner, const std::string& root, const std::string& stats) {
    return R"({"type": "BenchPart", "fields": {"hp": )" + std::to_string(hp) +
           R"(, "speed": 1.25, "partner": {"object": ")" + partner + R"("}, "root": {"object": ")" + root +
           R"("}, "point": {"object": ")" + partner + R"("}, "stats": {"asset": ")" + stats + R"("}}})";
}

// An object with two parts that refer to each other's object, the tree's root and an asset.
std::string Node(const std::string& name, const std::string& path, const std::string& root,
                 const std::string& stats, const std::string& children) {
    // `path` reaches only the first part; the second names `root` as both its partner and its
    // root. A leaf passes its own path, so its first part links to its own object. `children` must
    // be objects already joined by commas, or nothing.
    return R"({"name": ")" + name +
           R"(", "transform": {"position": {"x": 1, "y": 2, "z": 3}}, "components": [)" +
           Part(1, path, root, stats) + ", " + Part(2, root, root, stats) + R"(], "children": [)" + children +
           "]}";
}

// A scratch folder removed when the program ends.
struct ScratchFolder {
    std::filesystem::path path;
    ~ScratchFolder() {
        // The error_code overload reports a failure instead of throwing, as an exception leaving a
        // destructor would end the program. A failed removal just leaves the files behind.
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

// 500 assets, and a scene of 200 trees of 10 objects: 2,000 objects with 4,000 components.
std::filesystem::path WriteBenchProject() {
    // The process id keeps two simultaneous runs out of each other's folder. Ids are reused, so a
    // folder left by an earlier process is removed before the new files are written.
    const auto path = std::filesystem::temp_directory_path() / ("runewake-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path / "data" / "stats");
    std::filesystem::create_directories(path / "scenes");
    // Each bonus names the next asset and the modulo closes the ring: Stats0 links to Stats1, and
    // Stats499 to (499 + 1) % 500, which is Stats0.
    for (int i = 0; i < 500; ++i) {
        std::ofstream(path / "data" / "stats" / ("Stats" + std::to_string(i) + ".asset.json"))
            << R"({"type": "BenchStats", "fields": {"level": )" << i
            << R"(, "multiplier": 1.05, "title": "Stats", "home": {"x": 1, "y": 2, "z": 3}, )"
            << R"("damage": {"Min": 2, "Max": 8}, "history": [1, 2, 3], "bonus": {"asset": "Stats)"
            << (i + 1) % 500 << R"("}}})";
    }
    std::string objects;
    for (int tree = 0; tree < 200; ++tree) {
        const std::string root = "Tree" + std::to_string(tree);
        const std::string stats = "Stats" + std::to_string(tree % 500);
        std::string children;
        // Nine leaves and the root make a tree's ten objects. A leaf's first part links to itself
        // by a path such as Tree7/Leaf3, its second to the root.
        for (int c = 0; c < 9; ++c) {
            const std::string name = "Leaf" + std::to_string(c);
            children += (c > 0 ? ", " : "") + Node(name, root + "/" + name, root, stats, "");
        }
        objects += (tree > 0 ? ", " : "") + Node(root, root, root, stats, children);
    }
    std::ofstream(path / "scenes" / "Field.scene.json") << R"({"objects": [)" << objects << "]}";
    std::ofstream(path / "scenes" / "build.json") << R"({"scenes": ["Field"]})";
    return path;
}

// The static is built on the first call, so the files are written once and shared. Its destructor
// runs at normal program exit, and the reference holds until then.
const std::filesystem::path& BenchProject() {
    static const ScratchFolder folder{WriteBenchProject()};
    return folder.path;
}

void BM_LoadProject(benchmark::State& state) {
    RegisterBenchTypes();
    const std::filesystem::path& project = BenchProject();
    for (auto _ : state) {
        // On the heap so that reset() can destroy the runtime while the clock is paused; a plain
        // local would be destroyed at the end of the pass with the clock running.
        auto runtime = std::make_unique<engine::Runtime>();
        engine::LoadProject(*runtime, project);
        // Field is the single scene in the build list, so a pass times the project load and the
        // making of the scene's objects together.
        runtime->LoadSceneNow(0);
        benchmark::DoNotOptimize(runtime->ObjectCount());
        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);

// A prefab of 20 objects (a root, 4 branches, 15 leaves) with 40 parts and inner references.
engine::ProjectSources ClonePrefabSources() {
    std::string branches;
    for (int b = 0; b < 4; ++b) {
        const std::string branch = "Branch" + std::to_string(b);
        std::string leaves;
        for (int l = 0; l < (b < 3 ? 4 : 3); ++l) {
            const std::string leaf = "Leaf" + std::to_string(l);
            leaves += (l > 0 ? ", " : "") +
                      Node(leaf, "Bolt/" + branch + "/" + leaf, "Bolt/" + branch, "Stats", "");
        }
        branches += (b > 0 ? ", " : "") + Node(branch, "Bolt/" + branch, "Bolt", "Stats", leaves);
    }
    engine::ProjectSources sources;
    sources.assets.push_back({"Stats.asset.json", R"({"type": "BenchStats"})"});
    // Bolt's first part links to Branch0, whereas those of the branches and leaves link to
    // themselves. BoltBuilder::Build makes the same exception.
    sources.prefabs.push_back({"Bolt.prefab.json", Node("Bolt", "Bolt/Branch0", "Bolt", "Stats", branches)});
    // CloneBench's constructor loads scene 0, so the project needs a scene and a build list even
    // though the scene holds no objects.
    sources.scenes.push_back({"Empty.scene.json", R"({"objects": []})"});
    sources.buildList = engine::ProjectFile{"build.json", R"({"scenes": ["Empty"]})"};
    return sources;
}

// The prefab's project loaded, and a pool object that clones go under; every 500 clones the pool is freed
// (outside the timing), so that the runtime's tables stay the same size. Reports the heap allocations of
// one clone as the counter `allocs_per_clone`.
class CloneBench {
public:
    explicit CloneBench(const engine::ProjectSources& sources = ClonePrefabSources(),
                        const char* prefab = "Bolt") {
        RegisterBenchTypes();
        engine::ProjectLoader::Load(runtime_, sources);
        runtime_.LoadSceneNow(0);
        prefab_ = runtime_.GetSystem<engine::AssetDatabase>().FindPrefab(prefab);
        stats_ = runtime_.GetSystem<engine::AssetDatabase>().Find<BenchStats>("Stats");
        pool_ = &runtime_.CreateObject("Pool");
    }

    // `make` must create one tree under the given transform and return a reference, as the address
    // of its result is taken. Allocations are counted over the whole loop, less those of the
    // paused resets, and divided by the iterations. With 1,200 clones there are two resets; if a
    // clone took 60 allocations and a reset 30, that gives (72,060 - 60) / 1,200 = 60.
    template <typename Make>
    void Run(benchmark::State& state, const Make& make) {
        int clones = 0;
        uint64_t untimedAllocations = 0;
        const uint64_t allocationsBefore = bench::AllocationCount();
        for (auto _ : state) {
            benchmark::DoNotOptimize(&make(pool_->GetTransform()));
            if (++clones == 500) {
                state.PauseTiming();
                // PauseTiming stops the clock but not the allocation counter, so the reset's
                // allocations are measured here and subtracted after the loop.
                const uint64_t pausedAt = bench::AllocationCount();
                runtime_.Destroy(*pool_);
                runtime_.StepFrame();
                // The old pool has been destroyed, so the pointer must be replaced before the next
                // pass asks it for its transform.
                pool_ = &runtime_.CreateObject("Pool");
                clones = 0;
                untimedAllocations += bench::AllocationCount() - pausedAt;
                state.ResumeTiming();
            }
        }
        const uint64_t allocations = bench::AllocationCount() - allocationsBefore - untimedAllocations;
        state.counters["allocs_per_clone"] =
            static_cast<double>(allocations) / static_cast<double>(state.iterations());
    }

    engine::Runtime& Runtime() { return runtime_; }
    const engine::SceneObject& Prefab() const { return *prefab_; }
    BenchStats* Stats() const { return stats_; }

private:
    engine::Runtime runtime_;
    const engine::SceneObject* prefab_ = nullptr;
    BenchStats* stats_ = nullptr;
    engine::SceneObject* pool_ = nullptr;
};

void BM_CloneEngine(benchmark::State& state) {
    CloneBench bench;
    // The return type is spelled out because a deduced one would drop the reference, and Run takes
    // the address of the result.
    bench.Run(state, [&](engine::Transform& pool) -> engine::SceneObject& {
        return engine::Instantiate(bench.Prefab(), &pool);
    });
}
BENCHMARK(BM_CloneEngine)->Unit(benchmark::kMicrosecond);

// The same 20 objects and 40 parts, three of the branches placed as instances of a branch prefab, each with
// its overrides: a name, a position, and a leaf's fields with a link out of the instance to the tree's root.
engine::ProjectSources NestedPrefabSources() {
    std::string leaves;
    for (int l = 0; l < 4; ++l) {
        const std::string leaf = "Leaf" + std::to_string(l);
        leaves += (l > 0 ? ", " : "") + Node(leaf, "Branch/" + leaf, "Branch", "Stats", "");
    }
    std::string branches;
    for (int b = 0; b < 3; ++b) {
        // Each instance is placed at x = b, and its Leaf1 gets hp 7 and a link to Tree, which lies
        // outside the Branch prefab. The trailing comma is right even for the last one, because
        // Branch3 is appended after the loop.
        branches += R"({"prefab": "Branch", "name": "Branch)" + std::to_string(b) +
                    R"(", "transform": {"position": {"x": )" + std::to_string(b) +
                    R"(, "y": 0, "z": 0}}, "overrides": [{"object": "Leaf1", "component": "BenchPart", )" +
                    R"("fields": {"hp": 7, "root": {"object": "Tree"}}}]}, )";
    }
    std::string lastLeaves;
    for (int l = 0; l < 3; ++l) {
        const std::string leaf = "Leaf" + std::to_string(l);
        lastLeaves += (l > 0 ? ", " : "") + Node(leaf, "Tree/Branch3/" + leaf, "Tree/Branch3", "Stats", "");
    }
    // The fourth branch is written out in full with three leaves. Three instances of 5 objects,
    // this branch's 4 and the root make 20.
    branches += Node("Branch3", "Tree/Branch3", "Tree", "Stats", lastLeaves);
    engine::ProjectSources sources = ClonePrefabSources();
    sources.prefabs.push_back(
        {"Branch.prefab.json", Node("Branch", "Branch/Leaf0", "Branch", "Stats", leaves)});
    sources.prefabs.push_back({"Tree.prefab.json", Node("Tree", "Tree/Branch0", "Tree", "Stats", branches)});
    return sources;
}

// Instances are resolved when the files are read, so a nested prefab clones at the cost of a flat one
// (BM_CloneEngine).
void BM_InstantiateNestedPrefab(benchmark::State& state) {
    CloneBench bench(NestedPrefabSources(), "Tree");
    bench.Run(state, [&](engine::Transform& pool) -> engine::SceneObject& {
        return engine::Instantiate(bench.Prefab(), &pool);
    });
}
BENCHMARK(BM_InstantiateNestedPrefab)->Unit(benchmark::kMicrosecond);

// The prefab's tree as hand-written code builds it through the engine's API: the same 20 objects, 40 parts,
// field values and inner references, filled inside one activation batch as a clone is.
class BoltBuilder {
public:
    BoltBuilder(engine::Runtime& runtime, BenchStats* stats) : runtime_(runtime), stats_(stats) {}

    engine::SceneObject& Build(engine::Transform& parent) {
        runtime_.BeginActivationBatch();
        Node& bolt = Add("Bolt", &parent);
        std::array<Node*, 4> branches{};
        // All branches are added before Bolt is filled, because Bolt's first part links to
        // Branch0's first part.
        for (size_t b = 0; b < branches.size(); ++b) {
            branches[b] = &Add(kBranchNames[b], &bolt.object->GetTransform());
        }
        Fill(bolt, *branches[0], bolt);
        for (size_t b = 0; b < branches.size(); ++b) {
            Node& branch = *branches[b];
            const size_t leafCount = b < 3 ? 4 : 3;
            std::array<Node*, 4> leaves{};
            for (size_t l = 0; l < leafCount; ++l) {
                leaves[l] = &Add(kLeafNames[l], &branch.object->GetTransform());
            }
            Fill(branch, branch, bolt);
            // For Leaf1 of Branch2, the first part gets itself as partner and Branch2 as root; the
            // second gets Branch2's first part as partner and Branch2 as root.
            for (size_t l = 0; l < leafCount; ++l) {
                Fill(*leaves[l], *leaves[l], branch);
            }
        }
        nodes_.clear();
        runtime_.EndActivationBatch();
        return *bolt.object;
    }

private:
    struct Node {
        engine::SceneObject* object;
        BenchPart* first;
        BenchPart* second;
    };
    static constexpr std::array<const char*, 4> kBranchNames{"Branch0", "Branch1", "Branch2", "Branch3"};
    static constexpr std::array<const char*, 4> kLeafNames{"Leaf0", "Leaf1", "Leaf2", "Leaf3"};

    // Build holds references to the root and branch nodes while it adds more. That works because
    // push_back on a deque does not move the elements already there; a vector could reallocate.
    Node& Add(const char* name, engine::Transform* parent) {
        engine::SceneObject& object = runtime_.CreateObject(name, parent);
        object.GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
        BenchPart& first = object.AddComponent<BenchPart>();
        BenchPart& second = object.AddComponent<BenchPart>();
        nodes_.push_back({&object, &first, &second});
        return nodes_.back();
    }
    // As the file gives them: the first part points at `partner`, the second at `root`, both at `root`'s
    // object and the shared asset.
    void Fill(const Node& node, const Node& partner, const Node& root) const {
        Set(*node.first, 1, partner, root);
        Set(*node.second, 2, root, root);
    }
    // The assignments match the fields that Part writes, including the speed of 1.25. A partner
    // link goes to the target's first part, and point to the same target's transform.
    void Set(BenchPart& part, int hp, const Node& partner, const Node& root) const {
        part.hp = hp;
        part.speed = 1.25f;
        part.partner = partner.first;
        part.root = root.object;
        part.point = &partner.object->GetTransform();
        part.stats = stats_;
    }

    engine::Runtime& runtime_;
    BenchStats* stats_;
    std::deque<Node> nodes_;
};

void BM_CloneBuiltInCode(benchmark::State& state) {
    CloneBench bench;
    BoltBuilder builder(bench.Runtime(), bench.Stats());
    bench.Run(state, [&](engine::Transform& pool) -> engine::SceneObject& { return builder.Build(pool); });
}
BENCHMARK(BM_CloneBuiltInCode)->Unit(benchmark::kMicrosecond);

void BM_SerializeAsset(benchmark::State& state) {
    RegisterBenchTypes();
    BenchStats stats;
    BenchStats bonus;
    stats.bonus = &bonus;
    BenchStats target;
    // Each pass writes `stats` to text and reads that text over the same `target`, so the time
    // covers both directions but not the making of an asset.
    for (auto _ : state) {
        const std::string text = engine::JsonSerializer::ToJson(stats);
        engine::JsonSerializer::FromJsonOverwrite(text, target);
        benchmark::DoNotOptimize(target.level);
    }
}
BENCHMARK(BM_SerializeAsset)->Unit(benchmark::kMicrosecond);

} // namespace
