/*
 * Turns registered types into new asset files, and runs operations on a loaded project's assets,
 * saving what they changed. Both paths build their text with AssetText and put it on disk through
 * WriteAssetFile. A new asset is found by menu path, checked for name and folder, and then written
 * from a default instance. An operation works on a project loaded into a Runtime of its own: the
 * text of each asset is taken before and after the call, and a difference between the two decides
 * which files are written. Types must be registered before any of this is used.
 */
#include "engine/data/project/AssetAuthoring.h"

#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/data/json/JsonValue.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/data/reflection/FieldWriter.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAssetSuffix = ".asset.json";

// The name becomes a single path component. A slash would move the file to another folder, a zero
// byte would end the path early in system calls, and a leading dot is how WriteAssetFile marks its
// unfinished files.
void CheckName(const std::string& name) {
    const bool bad = name.empty() || name.front() == '.' || name.find_first_of("/\\") != std::string::npos ||
                     name.find('\0') != std::string::npos;
    if (bad) {
        throw ArgumentError("'" + Printable(name) +
                            "' is not an asset name (no slashes, not empty, no leading dot)");
    }
}

// Written beside the file first, hidden from the loaders, then renamed over it: a failed write leaves the
// previous file, or none, never half an asset.
void WriteAssetFile(const fs::path& path, const std::string& text) {
    // In the same folder as the target, so that the rename stays within one file system.
    // "Sword.asset.json" is first written as ".Sword.asset.json.partial".
    const fs::path partial = path.parent_path() / ("." + path.filename().string() + ".partial");
    std::error_code error;
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << text;
        // Closed before the test because buffered text may reach the disk only now; a full disk
        // can show up here and not at the insertion above.
        file.close();
        if (!file) {
            fs::remove(partial, error);
            throw ArgumentError(path.string() + ": cannot be written");
        }
    }
    fs::rename(partial, path, error);
    if (error) {
        fs::remove(partial, error);
        throw ArgumentError(path.string() + ": cannot be written: " + error.message());
    }
}

// An asset file's text, indented: its type and every field of `asset`.
std::string AssetText(const TypeInfo& type, const Object& asset, ReferenceForm form) {
    std::string text;
    JsonWriter writer(text, 4);
    writer.BeginObject();
    writer.Key("type");
    writer.String(type.name);
    writer.Key("fields");
    WriteFields(writer, type, &asset, form);
    writer.EndObject();
    return text + "\n";
}

// An asset's file as the loader reads it, references by their names.
std::string AssetFileText(const DataAsset& asset) {
    return AssetText(*TypeRegistry::Instance().TypeOf(asset), asset, ReferenceForm::File);
}

// Normalizing first makes one look at the leading component enough: "a/../../b" becomes "../b" and
// is refused, while "a/../b" becomes "b". Absolute paths are refused because joining one to the
// data folder with / would discard the data folder. "a/.." becomes ".", returned as an empty path
// that means the data folder itself.
fs::path CheckedFolder(std::string_view folder) {
    const fs::path relative = fs::path(folder).lexically_normal();
    if (relative.is_absolute() || (!relative.empty() && *relative.begin() == "..")) {
        throw ArgumentError("folder '" + Printable(folder) + "' is not inside the project's data folder");
    }
    return relative == "." ? fs::path() : relative;
}

// Where an asset of that name already lives, if one does.
std::optional<fs::path> ExistingAsset(const fs::path& data, const std::string& name) {
    std::error_code error;
    // A project without a data folder has no assets yet; WriteNewAsset creates the folder later.
    if (!fs::is_directory(data, error)) {
        return std::nullopt;
    }
    for (auto it = fs::recursive_directory_iterator(data, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Compares file names alone, in whatever subfolder they lie, because assets are looked up
        // by name and not by path.
        if (it->path().filename().string() == name + std::string(kAssetSuffix)) {
            return it->path();
        }
    }
    return std::nullopt;
}

} // namespace

// The pointers belong to the registry and must not be deleted by the caller.
std::vector<const TypeInfo*> AssetAuthoring::CreatableTypes() {
    std::vector<const TypeInfo*> types;
    for (const auto& type : TypeRegistry::Instance().Types()) {
        if (type->category == TypeCategory::DataAsset && type->create) {
            types.push_back(type.get());
        }
    }
    std::sort(types.begin(), types.end(), [](const TypeInfo* a, const TypeInfo* b) {
        // Past this test both types have a menu entry or neither has, so checking a->menu below is
        // enough before reading b->menu. The type name settles ties, which keeps the list the same
        // from run to run.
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

// Should two types share a menu path, the one with the lower order wins, then the one whose name
// sorts first. The result has a menu entry, which WriteNewAsset relies on.
const TypeInfo* AssetAuthoring::FindByMenuPath(std::string_view menuPath) {
    for (const TypeInfo* type : CreatableTypes()) {
        if (type->menu && type->menu->menuPath == menuPath) {
            return type;
        }
    }
    return nullptr;
}

// type.create is called without a test, so the type must be one that CreatableTypes would list.
std::string AssetAuthoring::NewAssetText(const TypeInfo& type) {
    const std::unique_ptr<Object> defaults = type.create();
    return AssetText(type, *defaults, ReferenceForm::Empty);
}

fs::path AssetAuthoring::WriteNewAsset(const fs::path& project, std::string_view menuPath, std::string name,
                                       std::string_view folder) {
    const TypeInfo* type = FindByMenuPath(menuPath);
    if (type == nullptr) {
        throw ArgumentError("no asset type has the menu path \"" + Printable(menuPath) + "\"");
    }
    if (name.empty()) {
        name = type->menu->fileName;
    }
    // Comes after the fallback, so the menu entry's own file name has to pass the same rules.
    CheckName(name);
    const fs::path data = project / "data";
    // This must precede the write, since the rename in WriteAssetFile would replace a file already
    // at that path.
    if (const std::optional<fs::path> existing = ExistingAsset(data, name)) {
        throw ArgumentError("an asset named '" + Printable(name) + "' already exists: " + existing->string());
    }
    // CheckedFolder throws before any folder is created, so a refused request leaves the project
    // as it was.
    const fs::path directory = data / CheckedFolder(folder);
    const fs::path path = directory / (name + std::string(kAssetSuffix));
    std::error_code error;
    fs::create_directories(directory, error);
    if (error) {
        throw ArgumentError(directory.string() + ": cannot be created: " + error.message());
    }
    WriteAssetFile(path, NewAssetText(*type));
    return path;
}

std::vector<fs::path> AssetAuthoring::CallOperation(const fs::path& project, std::string_view asset,
                                                    std::string_view operation) {
    const std::string call = "call " + Printable(asset) + "." + Printable(operation);
    const ProjectSources sources = ProjectLoader::ReadSources(project);
    // Owns the loaded assets for the length of this call. The database, the target and the asset
    // pointers kept below all depend on it, while the returned paths are independent copies.
    Runtime runtime;
    ProjectLoader::Load(runtime, sources);
    const AssetDatabase& database = runtime.GetSystem<AssetDatabase>();
    DataAsset* target = database.Find(asset);
    if (target == nullptr) {
        throw ArgumentError(call + ": the project has no data asset named '" + Printable(asset) + "'");
    }
    const TypeInfo& type = *TypeRegistry::Instance().TypeOf(*target);
    const OperationInfo* called = type.FindOperation(operation, ArgumentKind::None);
    if (called == nullptr) {
        throw ArgumentError(call + ": " + type.name + " has no operation '" + Printable(operation) +
                            "' without arguments");
    }

    // Every asset's file form before and after: those that differ are what the call changed.
    struct Written {
        fs::path path;
        const DataAsset* asset;
        std::string before;
    };
    // The earlier text is generated from the loaded asset, not taken from disk, so a file that
    // differs only in its layout does not count as changed. All assets are covered, as an
    // operation may alter others besides its target.
    std::vector<Written> files;
    for (const ProjectFile& file : sources.assets) {
        const std::string name = fs::path(file.path).filename().string();
        // Strips the suffix to get the asset's name: "Sword.asset.json" has 16 characters, less 11
        // leaves "Sword". The load must have registered the asset under that name, because the
        // pointer is used without a test.
        const DataAsset* loaded = database.Find(name.substr(0, name.size() - kAssetSuffix.size()));
        std::string before;
        try {
            before = AssetFileText(*loaded);
        } catch (const ArgumentError&) {
            // Unwritable before the call too: it is written only if the call changes how it would read.
        }
        files.push_back({file.path, loaded, std::move(before)});
    }
    try {
        called->call(*target, nullptr);
    } catch (const Error&) {
        throw ArgumentError(call + ": " + DescribeError(std::current_exception()));
    }
    // Texts are collected first and written in a second loop, so an asset that cannot be turned
    // into text stops the call before the first file is touched.
    std::vector<std::pair<fs::path, std::string>> changed;
    for (const Written& file : files) {
        try {
            std::string after = AssetFileText(*file.asset);
            if (after != file.before) {
                changed.emplace_back(file.path, std::move(after));
            }
        } catch (const ArgumentError& error) {
            throw ArgumentError(call + ": " + file.path.string() + " cannot be written: " + error.what());
        }
    }
    std::vector<fs::path> written;
    for (const auto& [path, text] : changed) {
        WriteAssetFile(path, text);
        written.push_back(path);
    }
    return written;
}

} // namespace engine
