/*
 * Creates new data asset files: a menu path picks a registered type, a freshly created object of
 * that type supplies the default field values, and the JSON text lands under the project's data
 * folder. Name, uniqueness and folder are checked before anything is created on disk. Failures
 * surface as ArgumentError.
 */
#include "engine/data/AssetAuthoring.h"

#include "engine/EngineTypes.h"
#include "engine/core/Error.h"
#include "engine/data/FieldWriter.h"
#include "engine/data/JsonValue.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAssetSuffix = ".asset.json";

// A slash would let the name choose a folder by itself, past CheckedFolder: "a/b" has to be given
// as folder "a" and name "b".
void CheckName(const std::string& name) {
    const bool bad = name.empty() || name.front() == '.' || name.find_first_of("/\\") != std::string::npos ||
                     name.find('\0') != std::string::npos;
    if (bad) {
        throw ArgumentError("'" + Printable(name) +
                            "' is not an asset name (no slashes, not empty, no leading dot)");
    }
}

fs::path CheckedFolder(std::string_view folder) {
    // Normalizing first folds inner dots, so that only the first element needs a look: "a/../b"
    // becomes "b" and passes, "a/../../b" becomes "../b" and is refused.
    const fs::path relative = fs::path(folder).lexically_normal();
    if (relative.is_absolute() || (!relative.empty() && *relative.begin() == "..")) {
        throw ArgumentError("folder '" + Printable(folder) + "' is not inside the project's data folder");
    }
    return relative == "." ? fs::path() : relative;
}

// Where an asset of that name already lives, if one does.
std::optional<fs::path> ExistingAsset(const fs::path& data, const std::string& name) {
    // With the error_code overloads a project that has no data folder yet simply has no assets,
    // instead of throwing. The search goes through all subfolders, so a name is taken for the
    // whole data tree and not just for its own folder.
    std::error_code error;
    if (!fs::is_directory(data, error)) {
        return std::nullopt;
    }
    for (auto it = fs::recursive_directory_iterator(data, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->path().filename().string() == name + std::string(kAssetSuffix)) {
            return it->path();
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<const TypeInfo*> AssetAuthoring::CreatableTypes() {
    RegisterEngineTypes();
    std::vector<const TypeInfo*> types;
    for (const auto& type : TypeRegistry::Instance().Types()) {
        if (type->category == TypeCategory::DataAsset && type->create) {
            types.push_back(type.get());
        }
    }
    // Types with a menu come first, by order, then path, then name. After the first test either
    // both have a menu or neither does, so checking a->menu is enough before reading b->menu.
    std::sort(types.begin(), types.end(), [](const TypeInfo* a, const TypeInfo* b) {
        if (a->menu.has_value() != b->menu.has_value()) {
            return a->menu.has_value();
        }
        if (a->menu && a->menu->order != b->menu->order) {
            return a->menu->order < b->menu->order;
        }
        if (a->menu && a->menu->menuPath != b->menu->menuPath) {
            return a->menu->menuPath < b->menu->menuPath;
        }
        return a->name < b->name;
    });
    return types;
}

// If two types share a menu path, the one earlier in the sorted list wins. A match always has a
// menu, which WriteNewAsset relies on when it reads the default file name.
const TypeInfo* AssetAuthoring::FindByMenuPath(std::string_view menuPath) {
    for (const TypeInfo* type : CreatableTypes()) {
        if (type->menu && type->menu->menuPath == menuPath) {
            return type;
        }
    }
    return nullptr;
}

std::string AssetAuthoring::NewAssetText(const TypeInfo& type) {
    const std::unique_ptr<Object> defaults = type.create();
    std::string text;
    JsonWriter writer(text, 4);
    writer.BeginObject();
    writer.Key("type");
    writer.String(type.name);
    writer.Key("fields");
    WriteFields(writer, type, defaults.get(), ReferenceForm::Empty);
    writer.EndObject();
    return text + "\n";
}

fs::path AssetAuthoring::WriteNewAsset(const fs::path& project, std::string_view menuPath, std::string name,
                                       std::string_view folder) {
    const TypeInfo* type = FindByMenuPath(menuPath);
    if (type == nullptr) {
        throw ArgumentError("no asset type has the menu path \"" + Printable(menuPath) + "\"");
    }
    // The default name is filled in before CheckName, so it has to meet the same rules as a given
    // one.
    if (name.empty()) {
        name = type->menu->fileName;
    }
    CheckName(name);
    const fs::path data = project / "data";
    if (const std::optional<fs::path> existing = ExistingAsset(data, name)) {
        throw ArgumentError("an asset named '" + Printable(name) + "' already exists: " + existing->string());
    }
    const fs::path directory = data / CheckedFolder(folder);
    const fs::path path = directory / (name + std::string(kAssetSuffix));
    std::error_code error;
    fs::create_directories(directory, error);
    if (error) {
        throw ArgumentError(directory.string() + ": cannot be created: " + error.message());
    }
    // Written beside it first, hidden from the loaders, so that a failed write leaves no half asset.
    const fs::path partial = directory / ("." + name + std::string(kAssetSuffix) + ".partial");
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << NewAssetText(*type);
        // Closing flushes the buffered text, and a flush that fails sets the stream's error state;
        // a test made before the close could miss a full disk.
        file.close();
        if (!file) {
            fs::remove(partial, error);
            throw ArgumentError(path.string() + ": cannot be written");
        }
    }
    // Both paths are in the same folder, so the finished file only changes its name and no content
    // is copied.
    fs::rename(partial, path, error);
    if (error) {
        fs::remove(partial, error);
        throw ArgumentError(path.string() + ": cannot be written: " + error.message());
    }
    return path;
}

} // namespace engine
