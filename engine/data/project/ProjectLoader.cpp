/*
 * Turns a project folder into live assets, prefab objects and scene builders in a runtime.
 * ReadSources gathers the texts, ParsedProject parses and checks them, and Load builds from the
 * result; Check stops after the second step. Problems from reading and checking gather in one
 * list, and Load touches the runtime's contents only when that list is empty. Load creates the
 * assets and prefab objects before it fills their fields, so that fields can refer to each other
 * in any order. The templates then move to the AssetDatabase, because the scene builders use them
 * long after Load returns.
 */
#include "engine/data/project/ProjectLoader.h"

#include "engine/core/Runtime.h"
#include "engine/data/json/DataError.h"
#include "engine/data/json/TextFile.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/FileReferencePolicy.h"
#include "engine/data/project/ObjectTemplate.h"
#include "engine/data/project/PrefabInstance.h"
#include "engine/data/reflection/FieldReader.h"
#include "engine/data/reflection/SettingsCheck.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <unordered_map>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAssetSuffix = ".asset.json";
constexpr std::string_view kPrefabSuffix = ".prefab.json";
constexpr std::string_view kSceneSuffix = ".scene.json";
constexpr std::string_view kBuildListName = "build.json";

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The last name of a path (what follows its last separator; empty after a trailing one), as fs::path's
// filename() gives it, without splitting the path into names.
std::string_view FileName(std::string_view path) {
    // Without a separator rfind gives npos, and npos + 1 wraps to 0, so the whole text is the
    // name.
    return path.substr(path.rfind('/') + 1);
}

// "data/Orc.asset.json" with the suffix ".asset.json" gives "Orc". A name without the suffix comes
// back whole, and one that is nothing but the suffix gives an empty text, which ClaimName refuses.
std::string StemOf(const std::string& path, std::string_view suffix) {
    const std::string_view file = FileName(path);
    return std::string(EndsWith(file, suffix) ? file.substr(0, file.size() - suffix.size()) : file);
}

// Looks at the last name alone: a file inside a hidden folder does not count as hidden, so
// ListFiles has to keep out of such folders itself.
bool Hidden(const fs::path& path) {
    return FileName(path.native()).starts_with('.');
}

// fs::path's own order (name by name) for paths that begin with the same `skipped` bytes (the folder listed),
// without splitting them into names: a separator sorts before every other byte, as the end of a name does.
bool ListedBefore(const fs::path& a, const fs::path& b, size_t skipped) {
    const std::string_view x = std::string_view(a.native()).substr(skipped);
    const std::string_view y = std::string_view(b.native()).substr(skipped);
    const auto [i, k] = std::mismatch(x.begin(), x.end(), y.begin(), y.end());
    // Here `b` has run out: it equals `a` or is the start of it. Answering false for equal paths
    // is what std::sort requires of its comparison.
    if (k == y.end()) {
        return false;
    }
    if (i == x.end()) {
        return true;
    }
    // By plain byte value '-' (45) comes before '/' (47), which would put "a-b" ahead of "a/b".
    // Treating the separator as the lowest byte puts "a/b" first, as comparing name by name does.
    if (*i == '/' || *k == '/') {
        return *i == '/';
    }
    // Where char is signed, bytes from 128 up would compare as negative and sort before ASCII; the
    // casts prevent that.
    return static_cast<unsigned char>(*i) < static_cast<unsigned char>(*k);
}

// A file that cannot be read adds a problem and no entry, so callers can tell failure by the list
// not having grown.
void ReadFile(const fs::path& path, std::vector<ProjectFile>& into, std::vector<std::string>& problems) {
    try {
        into.push_back({path.string(), ReadTextFile(path)});
    } catch (const DataError& error) {
        problems.push_back(error.what());
    }
}

// The regular files of a folder (and its subfolders when `recursive`), sorted, hidden ones left out. What
// cannot be read as a file is a problem rather than skipped: a broken link or a special file, and a folder
// named like a file of the kind (`loadable` tells those names).
template <typename IsLoadableName>
std::vector<fs::path> ListFiles(const fs::path& folder, bool recursive, std::vector<std::string>& problems,
                                const IsLoadableName& loadable) {
    std::vector<fs::path> files;
    std::error_code error;
    // A folder that does not exist gives an empty list and no problem, so a project may do without
    // one of its folders.
    if (!fs::is_directory(folder, error)) {
        return files;
    }
    auto visit = [&](const fs::directory_entry& entry) {
        if (Hidden(entry.path())) {
            return;
        }
        // The entry's own tests follow links but take the type the listing gave when it can: a stat per
        // file was a tenth of a whole project load.
        std::error_code statusError;
        // This test follows links, so a link to a regular file is listed like the file itself.
        if (entry.is_regular_file(statusError)) {
            files.push_back(entry.path());
        } else if (entry.is_directory(statusError)) {
            if (loadable(FileName(entry.path().native()))) {
                problems.push_back(entry.path().string() + ": a folder, not a file");
            }
        } else if (entry.is_symlink(statusError) && !entry.exists(statusError)) {
            problems.push_back(entry.path().string() + ": a broken link, not a file");
        } else {
            problems.push_back(entry.path().string() + ": not a regular file");
        }
    };
    if (recursive) {
        // The error_code forms are used so that a listing failure ends the loop instead of
        // throwing. It is reported once below, and the files found so far are still returned.
        for (auto it = fs::recursive_directory_iterator(folder, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            // Without this, the files under a folder such as ".git" would be listed, since their
            // own names need not begin with a dot.
            if (Hidden(it->path()) && it->is_directory(error)) {
                it.disable_recursion_pending();
            }
            visit(*it);
        }
    } else {
        for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
             it.increment(error)) {
            visit(*it);
        }
    }
    if (error) {
        problems.push_back(folder.string() + ": cannot be listed: " + error.message());
    }
    const size_t skipped = folder.native().size(); // every path listed begins with the folder's
    // The order of a directory listing is unspecified. Sorting makes the order of problems, and
    // which of two files with the same name comes first, the same on each run.
    std::sort(files.begin(), files.end(),
              [skipped](const fs::path& a, const fs::path& b) { return ListedBefore(a, b, skipped); });
    return files;
}

// Two resources whose paths differ only in their extensions cannot be told apart by a load.
void CheckResourceNames(const fs::path& folder, std::vector<std::string>& problems) {
    std::map<fs::path, fs::path> seen;
    // A folder here may be called anything, even "icons.png", so no folder name is reported as a
    // misplaced file.
    const auto noName = [](std::string_view) {
        return false;
    };
    for (const fs::path& file : ListFiles(folder, true, problems, noName)) {
        // "ui/icon.png" and "ui/icon.jpg" both give the key "ui/icon", so the second is reported
        // with the first's file name. stem() drops just the last extension: "a.b.png" keeps "a.b".
        const fs::path key = file.parent_path() / file.stem();
        const auto [other, added] = seen.emplace(key, file);
        if (!added) {
            problems.push_back(file.string() + ": another resource has the same path without extension (" +
                               other->second.filename().string() + ")");
        }
    }
}

// An asset file that passed ReadAsset. The document is kept because its fields are read twice: for
// the check, and again by Load into the live asset.
struct ParsedAsset {
    std::string name;
    std::string source;
    const TypeInfo* type;
    JsonValue document;
};

// `layout` is null for a prefab that is added but not read yet; ReadAll depends on that. Load
// finally moves it to the database.
struct NamedTemplate {
    std::string name;
    std::unique_ptr<ObjectTemplate> layout;
};

// Reads the prefabs on demand, so that a prefab is read before any file that places an instance of it, and
// tells a chain of prefabs that would hold itself.
class PrefabReader final : public PrefabLookup {
public:
    // Holds references to its three arguments, so they must outlive it. `prefabs` must start
    // empty, since Add relies on its indices matching those of `entries_`.
    PrefabReader(std::vector<NamedTemplate>& prefabs, ProjectNames& names, std::vector<std::string>& problems)
        : prefabs_(prefabs), names_(names), problems_(problems) {}

    // `entries_` and `prefabs_` grow together, so one index serves both. Names must be unique,
    // which ClaimName ensures. Add everything before the first read: an instance of a prefab added
    // later would not be found, and Read holds a reference into `entries_` that growth would
    // invalidate.
    void Add(const std::string& name, const std::string& source, JsonValue document) {
        byName_.emplace(name, entries_.size());
        entries_.push_back({name, source, std::move(document), false});
        prefabs_.push_back({name, nullptr});
    }
    // Every prefab not read yet, in file order.
    void ReadAll() {
        for (size_t i = 0; i < entries_.size(); ++i) {
            // An earlier prefab may already have had this one read through Find. Its document was
            // moved out then, so it must not be read again.
            if (prefabs_[i].layout == nullptr) {
                Read(i);
            }
        }
    }
    const ObjectTemplate* Find(const std::string& name, std::string& problem) override {
        const auto found = byName_.find(name);
        if (found == byName_.end()) {
            problem = "no prefab named '" + Printable(name) + "'";
            return nullptr;
        }
        const size_t index = found->second;
        // This has to come before the look at the layout, which is still null while the prefab is
        // being read: Read would be entered again for the same prefab, with its document already
        // moved out.
        if (entries_[index].reading) {
            std::string chain;
            // The chain starts at the repeated name, not at the outermost prefab. While A, B and C
            // are being read, a request for B from C gives "B holds C holds B".
            const auto first = std::find(reading_.begin(), reading_.end(), name);
            for (auto it = first; it != reading_.end(); ++it) {
                chain += Printable(*it) + " holds ";
            }
            problem = "the prefab '" + Printable(name) + "' would hold an instance of itself (" + chain +
                      Printable(name) + ")";
            return nullptr;
        }
        return prefabs_[index].layout != nullptr ? prefabs_[index].layout.get() : Read(index);
    }

private:
    struct Entry {
        std::string name;
        std::string source;
        JsonValue document;
        bool reading;
    };

    // Reads one prefab, and through Find the prefabs it places, to any depth. `reading` and
    // `reading_` mark it for the length of the call, so that a request for it from further down is
    // recognised as a cycle.
    const ObjectTemplate* Read(size_t index) {
        Entry& entry = entries_[index];
        entry.reading = true;
        reading_.push_back(entry.name);
        // Passing *this as the lookup is what lets instances inside the prefab come back to Find.
        // The document is moved out, so an entry can be read once.
        std::unique_ptr<ObjectTemplate> layout =
            ObjectTemplate::ReadPrefab(entry.source, entry.name, std::move(entry.document), *this, problems_);
        reading_.pop_back();
        entry.reading = false;
        // The names keep a plain pointer. Moving the unique_ptr on the next line, and later into
        // the database, does not move the template itself, so the pointer stays good.
        names_.prefabs[entry.name].layout = layout.get();
        prefabs_[index].layout = std::move(layout);
        return prefabs_[index].layout.get();
    }

    std::vector<NamedTemplate>& prefabs_;
    ProjectNames& names_;
    std::vector<std::string>& problems_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> byName_;
    std::vector<std::string> reading_; // the chain of prefabs being read, outermost first
};

// A project checked from its texts: every name, type and field, before anything is made.
struct ParsedProject {
    std::vector<ParsedAsset> assets;
    std::vector<NamedTemplate> prefabs;
    std::vector<NamedTemplate> scenes;
    std::vector<std::string> buildList;
    ProjectNames names;
    std::vector<std::string> problems;

    explicit ParsedProject(const ProjectSources& sources);

private:
    bool ParseDocument(const ProjectFile& file, JsonValue& document);
    // The layer names of the one asset whose type names the layers, for masks given by name.
    void ReadLayerNames();
    void ReadAsset(const ProjectFile& file, std::map<std::string, std::string>& used);
    void ReadBuildList(const ProjectSources& sources);
    bool ClaimName(std::map<std::string, std::string>& used, const std::string& name,
                   const std::string& source, const char* what);
};

// On false the problem is already recorded, and the caller just skips the file.
bool ParsedProject::ParseDocument(const ProjectFile& file, JsonValue& document) {
    try {
        document = JsonValue::Parse(file.text, file.path);
        return true;
    } catch (const DataError& error) {
        problems.push_back(error.what());
        return false;
    }
}

// The first file to claim a name keeps it; a later one is reported with the first's path and gets
// false, so that its contents are not used.
bool ParsedProject::ClaimName(std::map<std::string, std::string>& used, const std::string& name,
                              const std::string& source, const char* what) {
    if (name.empty()) {
        problems.push_back(source + ": the file name gives the " + what + " no name");
        return false;
    }
    const auto [other, added] = used.emplace(name, source);
    if (!added) {
        problems.push_back(source + ": the " + what + " name '" + Printable(name) + "' is also used by " +
                           other->second);
    }
    return added;
}

void ParsedProject::ReadAsset(const ProjectFile& file, std::map<std::string, std::string>& used) {
    JsonValue document;
    if (!ParseDocument(file, document)) {
        return;
    }
    const JsonValue* type = document.Find("type");
    const JsonValue* fields = document.Find("fields");
    if (!document.IsObject() || type == nullptr || !type->IsString()) {
        problems.push_back(file.path +
                           ": an asset file is an object with its \"type\" as text and its \"fields\"");
        return;
    }
    // An unknown key is reported without giving up on the file. The asset still gets its name, so
    // references to it do not add problems of their own.
    for (const JsonMember& member : document.Members()) {
        if (member.key != "type" && member.key != "fields") {
            problems.push_back(file.path + ": unknown key '" + Printable(member.key) + "'");
        }
    }
    if (fields != nullptr && !fields->IsObject()) {
        problems.push_back(file.path + ": \"fields\" must be an object, not " + fields->Describe());
        return;
    }
    const TypeInfo* info = TypeRegistry::Instance().Find(type->Text());
    if (info == nullptr) {
        problems.push_back(file.path + ": unknown type '" + Printable(type->Text()) + "'");
        return;
    }
    // Load casts the created object to DataAsset without a check, and relies on this test for it.
    if (info->category != TypeCategory::DataAsset) {
        problems.push_back(file.path + ": " + info->name + " is not a data asset type");
        return;
    }
    if (!info->create) {
        problems.push_back(file.path + ": " + info->name + " cannot be created (it is abstract)");
        return;
    }
    const std::string name = StemOf(file.path, kAssetSuffix);
    // The name is entered with its type and no live object, which Load sets once the asset exists.
    if (ClaimName(used, name, file.path, "asset")) {
        names.assets[name] = {info, nullptr};
        assets.push_back({name, file.path, info, std::move(document)});
    }
}

void ParsedProject::ReadBuildList(const ProjectSources& sources) {
    if (!sources.buildList) {
        problems.push_back((sources.directory / "scenes" / kBuildListName).string() +
                           ": missing (the build list)");
        return;
    }
    JsonValue document;
    if (!ParseDocument(*sources.buildList, document)) {
        return;
    }
    const std::string& source = sources.buildList->path;
    const JsonValue* scenesValue = document.Find("scenes");
    // Exactly one key is allowed, so with "scenes" found there can be no other.
    if (!document.IsObject() || document.Members().size() != 1 || scenesValue == nullptr ||
        !scenesValue->IsArray()) {
        problems.push_back(source + ": the build list is an object with one list \"scenes\" of scene names");
        return;
    }
    if (scenesValue->Items().empty()) {
        problems.push_back(source + ": the build list is empty; index 0 is the start-up scene");
    }
    for (size_t i = 0; i < scenesValue->Items().size(); ++i) {
        const JsonValue& item = scenesValue->Items()[i];
        const std::string where = source + ", scenes[" + std::to_string(i) + "]: ";
        if (!item.IsString()) {
            problems.push_back(where + "expected a scene name, got " + item.Describe());
            continue;
        }
        const bool known = std::any_of(scenes.begin(), scenes.end(),
                                       [&](const NamedTemplate& scene) { return scene.name == item.Text(); });
        // An unknown name still joins the list, but the problem recorded here keeps Load from
        // getting as far as using it. A scene may be listed more than once.
        if (!known) {
            problems.push_back(where + "no scene named '" + Printable(item.Text()) + "' (scenes/" +
                               Printable(item.Text()) + std::string(kSceneSuffix) + ")");
        }
        buildList.push_back(item.Text());
    }
}

void ParsedProject::ReadLayerNames() {
    for (const ParsedAsset& asset : assets) {
        const TypeInfo* naming = asset.type;
        // The field that names the layers may be declared by a base type, so the search climbs
        // until a type has one or the bases run out.
        while (naming != nullptr && naming->layerNamesField.empty()) {
            naming = naming->base;
        }
        if (naming == nullptr) {
            continue;
        }
        // The first such asset in file order wins. Its path is stored even when its list turns out
        // to be missing or bad, so a second one is still reported.
        if (!names.layersSource.empty()) {
            problems.push_back(asset.source + ": only one asset may name the layers, and " +
                               names.layersSource + " does");
            continue;
        }
        names.layersSource = asset.source;
        const JsonValue* fields = asset.document.Find("fields");
        const JsonValue* list =
            fields != nullptr && fields->IsObject() ? fields->Find(naming->layerNamesField) : nullptr;
        if (list == nullptr || !list->IsArray()) {
            continue; // no names, or a bad field that its own check reports
        }
        for (const JsonValue& name : list->Items()) {
            // An entry that is not text becomes an empty name instead of being dropped, so later
            // names keep their positions: in ["Default", 5, "Water"], "Water" stays at index 2.
            names.layers.push_back(name.IsString() ? name.Text() : std::string());
        }
    }
}

// The order matters: asset names and layer names come first, then prefabs, then scenes that place
// them, and the field checks once the names are known. Starting from the problems of the reading
// step means that a file which could not be read also stops a load.
ParsedProject::ParsedProject(const ProjectSources& sources) : problems(sources.problems) {
    std::map<std::string, std::string> assetNames;
    for (const ProjectFile& file : sources.assets) {
        ReadAsset(file, assetNames);
    }

    ReadLayerNames();

    // Prefabs may place instances of each other: all are parsed first, then read in the order they need.
    PrefabReader prefabReader(prefabs, names, problems);
    std::map<std::string, std::string> prefabNames;
    for (const ProjectFile& file : sources.prefabs) {
        const std::string name = StemOf(file.path, kPrefabSuffix);
        JsonValue document;
        // The name is claimed before the text is parsed, so a broken file still holds its name and
        // a second file of that name is reported rather than quietly taking its place.
        if (ClaimName(prefabNames, name, file.path, "prefab") && ParseDocument(file, document)) {
            prefabReader.Add(name, file.path, std::move(document));
        }
    }
    prefabReader.ReadAll();

    std::map<std::string, std::string> sceneNames;
    for (const ProjectFile& file : sources.scenes) {
        const std::string name = StemOf(file.path, kSceneSuffix);
        JsonValue document;
        if (ClaimName(sceneNames, name, file.path, "scene") && ParseDocument(file, document)) {
            // Scenes use the same reader as the prefabs. After ReadAll their instances find trees
            // that are already built.
            scenes.push_back(
                {name, ObjectTemplate::ReadScene(file.path, std::move(document), prefabReader, problems)});
        }
    }

    // Fields last: they may name any asset or prefab of the project.
    FileReferencePolicy assetPolicy(names, nullptr, nullptr);
    for (const ParsedAsset& asset : assets) {
        FieldPath path(asset.source);
        // An asset without "fields" is passed on as null rather than skipped, so it goes through
        // the check too.
        CheckFieldsAndSettings(asset.document.Find("fields"), *asset.type, asset.name, assetPolicy, path,
                               problems);
    }
    for (const NamedTemplate& prefab : prefabs) {
        prefab.layout->CheckFields(names, problems);
    }
    for (const NamedTemplate& scene : scenes) {
        scene.layout->CheckFields(names, problems);
    }
    // Needs `scenes` to be filled, because the listed names are looked up there.
    ReadBuildList(sources);
}

} // namespace

// Collects texts and problems without parsing anything. A missing project folder ends it at once;
// other trouble is recorded and the remaining files are still read.
ProjectSources ProjectLoader::ReadSources(const fs::path& directory) {
    ProjectSources sources;
    sources.directory = directory;
    std::error_code error;
    if (!fs::is_directory(directory, error)) {
        sources.problems.push_back(directory.string() + ": no such project folder");
        return sources;
    }
    struct Kind {
        const char* folder;
        std::string_view suffix;
        bool recursive;
        std::vector<ProjectFile>* into;
    };
    // Asset files may lie in subfolders of "data", while for prefabs and scenes just the folder
    // itself is searched. The `into` pointers lead to members of the local `sources`, so the table
    // is of use within this function alone.
    const Kind kinds[] = {{"data", kAssetSuffix, true, &sources.assets},
                          {"prefabs", kPrefabSuffix, false, &sources.prefabs},
                          {"scenes", kSceneSuffix, false, &sources.scenes}};
    for (const Kind& kind : kinds) {
        // Tells ListFiles which folder names look like files of this kind: a folder called
        // "Orc.prefab.json" is reported, while an ordinary subfolder passes without a word.
        const auto loadable = [&kind, &sources](std::string_view name) {
            return EndsWith(name, kind.suffix) || (kind.into == &sources.scenes && name == kBuildListName);
        };
        for (const fs::path& file :
             ListFiles(directory / kind.folder, kind.recursive, sources.problems, loadable)) {
            const std::string_view name = FileName(file.native());
            if (EndsWith(name, kind.suffix)) {
                ReadFile(file, *kind.into, sources.problems);
            } else if (kind.into == &sources.scenes && name == kBuildListName) {
                // ReadFile appends to a list, so the single build list goes through a temporary
                // one. If that stays empty the read failed, and `buildList` remains unset.
                std::vector<ProjectFile> buildList;
                ReadFile(file, buildList, sources.problems);
                if (!buildList.empty()) {
                    sources.buildList = std::move(buildList.front());
                }
            } else {
                // A stray file is a problem rather than ignored, so that a mistyped suffix, such
                // as "Orc.json" in "data", does not make an asset vanish without notice.
                sources.problems.push_back(file.string() + ": not a " + std::string(kind.folder) +
                                           " file (expected <Name>" + std::string(kind.suffix) + ")");
            }
        }
    }
    // Resources have their names checked here, but their contents are not read.
    CheckResourceNames(directory / "Resources", sources.problems);
    return sources;
}

// Runs the same checks as Load and drops the parsed result, so it needs no runtime.
std::vector<std::string> ProjectLoader::Check(const ProjectSources& sources) {
    return ParsedProject(sources).problems;
}

// Builds the project in phases: create assets, create prefab objects, fill both, then make the
// scene builders. Throws InvalidOperationError if a project is already loaded, and DataError if
// the sources have any problem; both come before anything is created.
void ProjectLoader::Load(Runtime& runtime, const ProjectSources& sources) {
    AssetDatabase& database = runtime.GetSystem<AssetDatabase>();
    if (database.loaded_) {
        throw InvalidOperationError("a project is already loaded into this runtime");
    }
    ParsedProject project(sources);
    // The exception carries the first problem and a count of the others: three problems give the
    // first one's text and "and 2 more".
    if (!project.problems.empty()) {
        const size_t more = project.problems.size() - 1;
        throw DataError(
            project.problems.front() +
            (more > 0 ? " (and " + std::to_string(more) + " more: run runewake-asset check)" : ""));
    }

    // A reference to the database's own names, not a local copy, because the scene builders below
    // capture it and run after this function has returned.
    ProjectNames& names = database.names_;
    names = std::move(project.names);
    // Every asset is created before any field is filled, so an asset can refer to one that comes
    // later in the list, or two can refer to each other.
    for (ParsedAsset& parsed : project.assets) {
        std::unique_ptr<Object> made = parsed.type->create();
        std::unique_ptr<DataAsset> asset(static_cast<DataAsset*>(made.release()));
        asset->SetName(parsed.name);
        // `live` does not own the asset; the database does, from the next line on. Growth of the
        // list moves the pointers and leaves the asset where it is.
        names.assets[parsed.name].live = asset.get();
        database.assets_.push_back(std::move(asset));
    }

    SceneObject& holder = runtime.CreateObject("Prefabs");
    // The holder is made inactive before any prefab is created, so the prefab objects come into
    // being under an inactive parent.
    holder.SetActive(false);
    runtime.DontDestroyOnLoad(holder);
    database.prefabHolder_ = &holder;
    std::vector<std::vector<SceneObject*>> prefabObjects;
    for (const NamedTemplate& prefab : project.prefabs) {
        // One list of objects is kept per prefab, in the order of `project.prefabs`, which the
        // filling loop below relies on to pair them by index. Nodes are stored parents first, so
        // the front object is the prefab's root.
        prefabObjects.push_back(prefab.layout->CreateObjects(runtime, &holder.GetTransform()));
        names.prefabs[prefab.name].live = prefabObjects.back().front();
    }

    // From here on fields can be filled, since each asset and prefab they may name now has its
    // live object.
    FileReferencePolicy assetPolicy(names, nullptr, nullptr);
    for (const ParsedAsset& parsed : project.assets) {
        // An asset without "fields" keeps the values that its creation gave it.
        if (const JsonValue* fields = parsed.document.Find("fields")) {
            FieldPath path(parsed.source);
            Object* asset = names.assets[parsed.name].live;
            ReadFields(*fields, *parsed.type, asset, assetPolicy, path);
        }
    }
    for (size_t i = 0; i < project.prefabs.size(); ++i) {
        project.prefabs[i].layout->FillFields(prefabObjects[i], names);
    }

    std::vector<SceneEntry> buildList;
    for (const std::string& sceneName : project.buildList) {
        // The search cannot miss: ReadBuildList records a problem for a name that no scene has,
        // and Load has thrown by now if there was one.
        const auto scene = std::find_if(project.scenes.begin(), project.scenes.end(),
                                        [&](const NamedTemplate& named) { return named.name == sceneName; });
        const ObjectTemplate* layout = scene->layout.get();
        // Runs at each load of the scene, building new objects from the same template. It captures
        // a plain pointer to the layout and a reference to the names, so both must stay in the
        // database for as long as the build list is in use.
        buildList.push_back({sceneName, [layout, &names](Runtime& target, Scene&) {
                                 layout->FillFields(layout->CreateObjects(target, nullptr), names);
                             }});
    }
    // The prefab templates must be kept even though their live objects exist: component layers in
    // scenes point to the prefabs' documents and trees, and the names point to the layouts.
    for (NamedTemplate& prefab : project.prefabs) {
        database.templates_.push_back(std::move(prefab.layout));
    }
    // Scenes outside the build list are kept as well. The move leaves the templates at their
    // addresses, so the pointers captured above remain good.
    for (NamedTemplate& scene : project.scenes) {
        database.templates_.push_back(std::move(scene.layout));
    }
    runtime.SetBuildList(std::move(buildList));
    database.directory_ = sources.directory;
    database.loaded_ = true;
}

// No test is needed between the two steps: problems met while reading travel in the sources, and
// Load throws for them.
void LoadProject(Runtime& runtime, const fs::path& directory) {
    ProjectLoader::Load(runtime, ProjectLoader::ReadSources(directory));
}

} // namespace engine
