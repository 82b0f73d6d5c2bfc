// Loading the shipped project's files: the engine's path beside the plainest code reading and parsing the
// same bytes, so that what the engine adds shows as a ratio measured in one run.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/json/JsonValue.h"
#include "engine/data/json/TextFile.h"
#include "engine/data/project/ProjectLoader.h"
#include "src/GameTypes.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The files the project loader reads (assets, prefabs, scenes and the build list), in its order.
const std::vector<std::filesystem::path>& ProjectFiles() {
    static const std::vector<std::filesystem::path> files = [] {
        const engine::ProjectSources sources = engine::ProjectLoader::ReadSources(RUNEWAKE_ASSETS_DIR);
        std::vector<std::filesystem::path> paths;
        for (const auto* kind : {&sources.assets, &sources.prefabs, &sources.scenes}) {
            for (const engine::ProjectFile& file : *kind) {
                paths.emplace_back(file.path);
            }
        }
        paths.emplace_back(sources.buildList->path);
        return paths;
    }();
    return files;
}

// The plainest read there is: open, read into a reused buffer until the end, close. Returns the length.
size_t RawRead(const std::filesystem::path& path, std::string& buffer) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        throw std::runtime_error("cannot open " + path.string());
    }
    size_t used = 0;
    for (;;) {
        if (used == buffer.size()) {
            buffer.resize(std::max<size_t>(buffer.size() * 2, 64u << 10));
        }
        const ssize_t got = read(file, buffer.data() + used, buffer.size() - used);
        if (got <= 0) {
            break;
        }
        used += static_cast<size_t>(got);
    }
    close(file);
    benchmark::DoNotOptimize(buffer.data());
    return used;
}

void SetBytesProcessed(benchmark::State& state) {
    int64_t bytes = 0;
    for (const auto& path : ProjectFiles()) {
        bytes += static_cast<int64_t>(std::filesystem::file_size(path));
    }
    state.SetBytesProcessed(bytes * state.iterations());
    state.counters["files"] = static_cast<double>(ProjectFiles().size());
}

void BM_LoadRawRead(benchmark::State& state) {
    std::string buffer;
    for (auto _ : state) {
        for (const auto& path : ProjectFiles()) {
            benchmark::DoNotOptimize(RawRead(path, buffer));
        }
    }
    SetBytesProcessed(state);
}
BENCHMARK(BM_LoadRawRead)->Unit(benchmark::kMicrosecond);

void BM_LoadEngineRead(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& path : ProjectFiles()) {
            const std::string text = engine::ReadTextFile(path);
            benchmark::DoNotOptimize(text.data());
        }
    }
    SetBytesProcessed(state);
}
BENCHMARK(BM_LoadEngineRead)->Unit(benchmark::kMicrosecond);

// A raw read of each file, then nlohmann's own document of its bytes.
void BM_LoadPlainParse(benchmark::State& state) {
    std::string buffer;
    for (auto _ : state) {
        for (const auto& path : ProjectFiles()) {
            const size_t length = RawRead(path, buffer);
            const nlohmann::json document = nlohmann::json::parse(buffer.data(), buffer.data() + length);
            benchmark::DoNotOptimize(&document);
        }
    }
    SetBytesProcessed(state);
}
BENCHMARK(BM_LoadPlainParse)->Unit(benchmark::kMicrosecond);

// The engine's own parse of the same bytes, read the engine's way: what the loader does with each file
// before it reads the fields.
void BM_LoadEngineParse(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& path : ProjectFiles()) {
            const std::string text = engine::ReadTextFile(path);
            const engine::JsonValue document = engine::JsonValue::Parse(text, path.native());
            benchmark::DoNotOptimize(&document);
        }
    }
    SetBytesProcessed(state);
}
BENCHMARK(BM_LoadEngineParse)->Unit(benchmark::kMicrosecond);

// The whole load of the project into a fresh runtime, as at start-up: the files listed and read, parsed,
// every field checked and read into the assets and prefabs it makes. The runtime is freed untimed.
void BM_LoadEngine(benchmark::State& state) {
    game::RegisterGameTypes();
    engine::Log::SetEcho(false);
    for (auto _ : state) {
        auto runtime = std::make_unique<engine::Runtime>();
        engine::LoadProject(*runtime, RUNEWAKE_ASSETS_DIR);
        benchmark::DoNotOptimize(runtime.get());
        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
    SetBytesProcessed(state);
}
BENCHMARK(BM_LoadEngine)->Unit(benchmark::kMicrosecond);

} // namespace
