// The authoring tool: lists the asset types, writes new asset files, and checks a whole project folder.
#include "engine/core/AssetsFolder.h"
#include "engine/core/Error.h"
#include "engine/data/project/AssetAuthoring.h"
#include "engine/data/project/ProjectLoader.h"
#include "src/GameTypes.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

namespace {

// Prints one tab-separated line per creatable type. The quoted first column is the menu path that
// `new` takes; a type without a menu entry is still listed, but with its name alone.
int ListTypes() {
    for (const engine::TypeInfo* type : engine::AssetAuthoring::CreatableTypes()) {
        if (type->menu) {
            std::printf("\"%s\"\t%s\t%s.asset.json\n", type->menu->menuPath.c_str(), type->name.c_str(),
                        type->menu->fileName.c_str());
        } else {
            std::printf("(no menu entry)\t%s\n", type->name.c_str());
        }
    }
    return 0;
}

// Only the path of the written file goes to stdout, so a script can capture it; a failure goes to
// stderr with status 1. The name and folder arrive empty when the user leaves them out.
int NewAsset(const std::string& assets, const std::string& menuPath, const std::string& name,
             const std::string& folder) {
    try {
        const auto path = engine::AssetAuthoring::WriteNewAsset(assets, menuPath, name, folder);
        std::printf("%s\n", path.string().c_str());
        return 0;
    } catch (const engine::Error& error) {
        std::fprintf(stderr, "runewake-asset: %s\n", error.what());
        return 1;
    }
}

// Prints each path the operation returns, one per line. An empty result prints nothing and still
// counts as success.
int CallOperation(const std::string& assets, const std::string& asset, const std::string& operation) {
    try {
        for (const auto& path : engine::AssetAuthoring::CallOperation(assets, asset, operation)) {
            std::printf("%s\n", path.string().c_str());
        }
        return 0;
    } catch (const engine::Error& error) {
        std::fprintf(stderr, "runewake-asset: %s\n", error.what());
        return 1;
    }
}

// The problems go to stdout and the count to stderr, so piped output holds problem lines only. The
// status is 1 as soon as there is one problem, which lets a build script stop on it.
int Check(const std::string& assets) {
    const std::vector<std::string> problems =
        engine::ProjectLoader::Check(engine::ProjectLoader::ReadSources(assets));
    for (const std::string& problem : problems) {
        std::printf("%s\n", problem.c_str());
    }
    std::fprintf(stderr, "%s: %zu problem%s\n", assets.c_str(), problems.size(),
                 problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"runewake-asset: the authoring tool for Runewake's data assets, scenes and prefabs"};
    // Parsing accepts exactly one subcommand, which is what lets the end of main take `check` for
    // granted once the other three are ruled out.
    app.require_subcommand(1);
    std::string assets;
    const std::string assetsHelp = "The project folder (default: RUNEWAKE_ASSETS, else assets/ beside the "
                                   "executable's tree, else in the working folder)";
    app.add_option("--assets", assets, assetsHelp);

    CLI::App* types =
        app.add_subcommand("types", "List every asset type that can be made, with its menu path");
    std::string menuPath;
    std::string name;
    std::string folder;
    CLI::App* create =
        app.add_subcommand("new", "Write a new asset file with the type's default field values");
    create->add_option("menu-path", menuPath, "The type's menu path, as `types` lists it")->required();
    create->add_option("name", name, "The asset's name (default: the menu entry's file name)");
    create->add_option("--folder", folder, "A folder under data/ to write it in");
    app.add_subcommand("check", "Load every asset, scene and prefab; print one line per problem");
    std::string callAsset;
    std::string callOperation;
    CLI::App* call = app.add_subcommand(
        "call", "Run an authoring operation of a data asset and write back every asset it changed");
    call->add_option("asset", callAsset, "The data asset's name")->required();
    call->add_option("operation", callOperation, "A registered operation without arguments")->required();
    // Every command takes --assets after its name as well, and shows it in its own help.
    for (CLI::App* command : app.get_subcommands({})) {
        // Each copy of the option writes to the same variable, so main reads one value wherever
        // the option stood. The empty filter passed to get_subcommands yields all the subcommands
        // added so far; without it only parsed ones are listed, and before parsing there are none.
        command->add_option("--assets", assets, assetsHelp);
    }
    // Returns from main here after printing the help or a parse error.
    CLI11_PARSE(app, argc, argv);

    game::RegisterGameTypes();
    try {
        // The found folder replaces the text of the option, which is empty if none was given. This
        // runs before the command is chosen, so even `types`, which is not handed the folder, ends
        // with 1 when the lookup throws.
        assets = engine::FindAssetsFolder(assets).string();
    } catch (const engine::Error& error) {
        std::fprintf(stderr, "runewake-asset: %s\n", error.what());
        return 1;
    }
    // A subcommand converts to true when it was on the command line.
    if (*types) {
        return ListTypes();
    }
    if (*call) {
        return CallOperation(assets, callAsset, callOperation);
    }
    if (*create) {
        return NewAsset(assets, menuPath, name, folder);
    }
    return Check(assets);
}
