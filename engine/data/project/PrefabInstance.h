#pragma once
// Prefab instances in scene and prefab files. An object entry with a "prefab" key places a copy of that
// prefab's tree, changed by the entry's overrides:
//
//     {"prefab": "SpellButton",        the prefab placed
//      "name": "MindBlow Button",      the instance root's name (default: the prefab root's; at the root of a
//                                      prefab file, the file's name)
//      "tag", "layer", "active", "transform": the root's own settings; a transform replaces only the parts it
//                                      gives (a position keeps the prefab's rotation and scale)
//      "overrides": [{"object": "Label",   an object of the prefab, by its path below the prefab's root as
//                                          the prefab names it (absent or "": the root)
//                     "tag", "layer", "active", "transform": that object's settings, as above
//                     "component": "Text", "enabled": true, "fields": {...}}, ...],
//                                      the first component of that type (or a type derived from it) on that
//                                      object: its enabled flag, and the fields given, which replace the
//                                      prefab's values (a list whole, a record key by key)
//      "components": [<component>, ...],   added to the root, after the prefab's
//      "children": [<object>, ...]}        added under the root, after the prefab's (instances too)
//
// Fields given by overrides and added parts are the placing file's: their {"object": path} references name
// objects as that file's tree has them, instance objects included ("Spell Buttons/MindBlow Button/Label").
// The prefab's own fields resolve within the prefab, so an instance's inner links point at its own objects.
// A prefab may hold instances of other prefabs, to any depth, but never, through any chain, of itself.
//
// Instances are resolved when the file is read: the instance's objects join the file's tree in place, in
// the prefab's order, and each component keeps the fields of every file that has a say on it, read in
// order (see FieldLayer).
#include "engine/data/json/JsonValue.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class ObjectTemplate;

// How a file being read finds the prefabs it places.
class PrefabLookup {
public:
    virtual ~PrefabLookup() = default;
    // The prefab's tree, read with its own instances before it is returned; null, with the reason in
    // `problem`, for a name that no prefab has or a prefab that would hold an instance of itself.
    virtual const ObjectTemplate* Find(const std::string& name, std::string& problem) = 0;
};

class PrefabInstance {
public:
    // The most objects one file's tree may hold with its instances resolved: nested instances multiply,
    // and a few lines of text must not make millions of objects.
    static constexpr size_t kMaxObjects = 100'000;

    // Reads the instance entry `value` into `into`, its root under node `parent` (-1: a root). Each
    // problem is one line naming the file, the object and the key.
    static void Read(ObjectTemplate& into, const JsonValue& value, int parent, const std::string& defaultName,
                     const std::string& where, PrefabLookup& prefabs, std::vector<std::string>& problems);
};

} // namespace engine
