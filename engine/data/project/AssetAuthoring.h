#pragma once
// What the authoring tool does to a project folder: list the asset types that can be made, write a new
// asset file with a type's default field values, and run an authoring operation of a data asset. It knows the
// types its caller has registered (the tool registers the engine's and the game's before it starts).
#include "engine/data/reflection/TypeRegistry.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetAuthoring {
public:
    // Every registered data-asset type that can be created: those with a menu entry by order and menu path,
    // then the others by name.
    static std::vector<const TypeInfo*> CreatableTypes();
    static const TypeInfo* FindByMenuPath(std::string_view menuPath);
    // The text of a new asset file of the type: {"type": ..., "fields": {<defaults>}}, indented.
    static std::string NewAssetText(const TypeInfo& type);
    // Writes <project>/data/<folder>/<name>.asset.json (name defaults to the menu entry's file name) and
    // returns its path. Refuses, with ArgumentError, an unknown menu path, a bad name or folder, and a name
    // that an asset of the project already has; an existing file is never replaced.
    static std::filesystem::path WriteNewAsset(const std::filesystem::path& project,
                                               std::string_view menuPath, std::string name = {},
                                               std::string_view folder = {});
    // Loads the project, runs the operation without arguments of the named data asset, and writes every
    // asset that the call changed back to its own file (all its fields, references by their names); returns
    // the files written. Nothing is written when the load, the call or the writing out of a changed asset
    // fails: ArgumentError (or the load's DataError) names the asset and the operation.
    static std::vector<std::filesystem::path>
    CallOperation(const std::filesystem::path& project, std::string_view asset, std::string_view operation);
};

} // namespace engine
