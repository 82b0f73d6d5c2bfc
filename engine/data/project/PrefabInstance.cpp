/*
 * Places a copy of a prefab's finished tree in the tree of the file being read, then applies the
 * entry's own keys to the copy. The checks that can refuse the whole instance run before the first
 * node is added. After that a problem costs a key or one list item, and reading goes on, so one
 * pass reports as much as it can. Copied nodes are reached by index from `base`, the place of the
 * instance's root, because the node list can grow. The entry's children are read last, through
 * ObjectTemplate::ReadObject.
 */
#include "engine/data/project/PrefabInstance.h"

#include "engine/core/Transform.h"
#include "engine/data/json/DataError.h"
#include "engine/data/project/ObjectTemplate.h"
#include "engine/data/reflection/FieldReader.h"

#include <algorithm>

namespace engine {

namespace {

// The component of the instance that an override names: the first of that type on the object.
TemplateComponent& OverriddenComponent(TemplateNode& node, const JsonValue& named, const std::string& object,
                                       const std::string& prefab, FieldPath& path) {
    const std::string& name = TextOf(named, "the component's type", path);
    const TypeInfo* type = TypeRegistry::Instance().Find(name);
    // Fail leaves by throwing a DataError, so the lines below can use `type` without another null
    // test.
    if (type == nullptr || type->category != TypeCategory::Component) {
        path.Fail("no component type named '" + Printable(name) + "'");
    }
    if (type->type == typeid(Transform)) {
        path.Fail("an object's transform is overridden under the override's \"transform\" key");
    }
    // IsA is asked of the component's type, so naming a base type finds a derived component. If
    // two components derive from the named type, the earlier in the list is taken.
    const auto found = std::find_if(node.components.begin(), node.components.end(),
                                    [type](const TemplateComponent& c) { return c.type->IsA(*type); });
    if (found == node.components.end()) {
        path.Fail((object.empty() ? "the root" : "object '" + Printable(object) + "'") + " of the prefab '" +
                  Printable(prefab) + "' has no " + type->name + " component");
    }
    // The reference points into the node's component list and holds only until that list grows.
    return *found;
}

// One entry of "overrides": an object of the prefab (its nodes start at `base` in `into`), its settings,
// and one component's enabled flag and fields.
void ReadOverride(ObjectTemplate& into, std::vector<TemplateNode>& nodes, const ObjectTemplate& prefab,
                  const std::string& prefabName, size_t base, const JsonValue& item, FieldPath& path) {
    if (!item.IsObject()) {
        path.Fail(std::string("expected an override, got ") + item.Describe());
    }
    CheckKeys(item, {"object", "tag", "layer", "active", "transform", "component", "enabled", "fields"},
              "an override", path);
    std::string object;
    if (const JsonValue* named = item.Find("object")) {
        path.Push("object");
        object = TextOf(*named, "the object's path below the instance's root", path);
        path.Pop();
    }
    const std::string& root = prefab.Nodes().front().path;
    // The lookup runs in the prefab's own tree, with the prefab's names, so renaming the instance
    // does not change its override paths. For a prefab with root "SpellButton", "Label" is looked
    // up as "SpellButton/Label" even when the instance is called "MindBlow Button".
    const int found = prefab.FindNode(object.empty() ? root : root + "/" + object);
    // Both failure values are negative (-1 and -2), so one test keeps them from the index below.
    if (found < 0) {
        path.Push("object");
        path.Fail(found == ObjectTemplate::kNoNode
                      ? "the prefab '" + Printable(prefabName) + "' has no object '" + Printable(object) + "'"
                      : "the path '" + Printable(object) + "' is ambiguous in the prefab '" +
                            Printable(prefabName) + "': siblings on it share a name");
    }
    // The copy keeps the prefab's node order, so a prefab index becomes an index here by adding
    // `base`: node 1 of a prefab placed at 5 is node 6.
    TemplateNode& node = nodes[base + static_cast<size_t>(found)];
    // The result of ReadObjectSetting is ignored because CheckKeys has already ruled on the keys;
    // the ones it does not handle, such as "component", are read by the rest of this function.
    for (const JsonMember& member : item.Members()) {
        path.Push(member.key);
        detail::ReadObjectSetting(member, node, path);
        path.Pop();
    }

    const JsonValue* component = item.Find("component");
    const JsonValue* enabled = item.Find("enabled");
    const JsonValue* fields = item.Find("fields");
    // Without a component the entry can change object settings alone, so a flag or fields would
    // have nothing to apply to.
    if (component == nullptr) {
        if (enabled != nullptr || fields != nullptr) {
            path.Fail("name the \"component\" whose fields or enabled flag the override sets");
        }
        return;
    }
    if (enabled == nullptr && fields == nullptr) {
        path.Fail("an override of a component gives its \"fields\" or its \"enabled\" flag");
    }
    path.Push("component");
    TemplateComponent& overridden = OverriddenComponent(node, *component, object, prefabName, path);
    path.Pop();
    if (enabled != nullptr) {
        path.Push("enabled");
        if (!enabled->IsBool()) {
            path.Fail(std::string("expected true or false, got ") + enabled->Describe());
        }
        overridden.enabled = enabled->AsBool();
        path.Pop();
    }
    // The new layer goes after those copied from the prefab, so its values are read later and win.
    // Two overrides of one component add two layers, in list order. The layer keeps a pointer to
    // the JSON, which must therefore outlive it.
    if (fields != nullptr) {
        path.Push("fields");
        if (!fields->IsObject()) {
            path.Fail(std::string("expected an object of fields, got ") + fields->Describe());
        }
        // Read against this file's own tree, which starts at its first node.
        overridden.layers.push_back({fields, &into, 0});
        path.Pop();
    }
}

// Reads a list so that one bad item does not stop the rest: its error is recorded and the next
// item is read. A value that is no list throws out of here instead, to the handler around the key
// in Read.
template <typename ReadItem>
void ForEachItem(const JsonValue& list, const char* what, FieldPath& path, std::vector<std::string>& problems,
                 const ReadItem& read) {
    if (!list.IsArray()) {
        path.Fail(std::string("expected a list of ") + what + ", got " + list.Describe());
    }
    for (size_t i = 0; i < list.Items().size(); ++i) {
        // A throw skips the Pop calls of whatever was being read, so the path is cut back to its
        // saved depth. An item failing inside "object" leaves two extra names, and both go.
        const size_t depth = path.Depth();
        path.Push(i);
        try {
            read(list.Items()[i]);
        } catch (const DataError& error) {
            problems.push_back(error.what());
        }
        path.Truncate(depth);
    }
}

} // namespace

// The caller must have seen a "prefab" key in `value`, since it is dereferenced untested. An early
// return leaves `into` unchanged, with the reason in `problems`.
void PrefabInstance::Read(ObjectTemplate& into, const JsonValue& value, int parent,
                          const std::string& defaultName, const std::string& where, PrefabLookup& prefabs,
                          std::vector<std::string>& problems) {
    const std::string& source = into.Source();
    const auto fail = [&](const std::string& problem) {
        problems.push_back(source + ": " + where + ": " + problem);
    };
    const JsonValue& prefabValue = *value.Find("prefab");
    const JsonValue* nameValue = value.Find("name");
    if (!prefabValue.IsString()) {
        fail(std::string("\"prefab\" names the prefab placed, as text, not ") + prefabValue.Describe());
        return;
    }
    if (nameValue != nullptr && !nameValue->IsString()) {
        fail("an object needs its \"name\" as text");
        return;
    }
    const std::string& prefabName = prefabValue.Text();
    std::string problem;
    const ObjectTemplate* prefab = prefabs.Find(prefabName, problem);
    if (prefab == nullptr) {
        fail(problem);
        return;
    }
    const std::vector<TemplateNode>& placed = prefab->Nodes();
    // The code below needs a root: nodes[base] here and front() in ReadOverride.
    if (placed.empty()) {
        fail("the prefab '" + Printable(prefabName) + "' could not be read");
        return;
    }
    std::vector<TemplateNode>& nodes = into.nodes_;
    // The prefab's nested instances are already part of `placed`, so one sum covers them. With
    // 99,998 nodes present, a prefab of 2 objects fits and one of 3 is refused.
    if (nodes.size() + placed.size() > kMaxObjects) {
        fail("placing the prefab '" + Printable(prefabName) + "' would make the file hold more than " +
             std::to_string(kMaxObjects) + " objects");
        return;
    }

    // The prefab's tree, in its order, under `parent`; its fields now read against objects from `base` on.
    const size_t base = nodes.size();
    // Nodes are copied, so the prefab's own tree stays as it was for the next instance. With
    // `base` 5 and `parent` 2, prefab parents -1, 0, 1 become 2, 5, 6.
    for (size_t i = 0; i < placed.size(); ++i) {
        TemplateNode node = placed[i];
        if (i == 0) {
            node.name = nameValue != nullptr   ? nameValue->Text()
                        : !defaultName.empty() ? defaultName
                                               : node.name;
            node.parent = parent;
        } else {
            node.parent += static_cast<int>(base);
        }
        // The paths are rebuilt because the root's name and place may differ from the prefab's. A
        // parent precedes its children, so its new path is ready when they need it.
        node.path =
            node.parent >= 0 ? nodes[static_cast<size_t>(node.parent)].path + "/" + node.name : node.name;
        // The objects these fields refer to have moved by `base`: a layer at offset 3 in the
        // prefab, from an instance nested there, is at 8 when placed at 5. Its `file` stays the
        // same, since the paths in it are that file's.
        for (TemplateComponent& component : node.components) {
            for (FieldLayer& layer : component.layers) {
                layer.offset += base;
            }
        }
        into.AddNode(std::move(node));
    }

    const std::string rootPath = nodes[base].path; // the nodes move as the tree grows
    FieldPath path(source, rootPath);
    const JsonValue* children = nullptr;
    // Keys are applied in the order the entry gives them, except that children are just noted here
    // and read once the root has its settings and components.
    for (const JsonMember& member : value.Members()) {
        path.Push(member.key);
        try {
            if (member.key == "overrides") {
                ForEachItem(member.value, "overrides", path, problems, [&](const JsonValue& item) {
                    ReadOverride(into, nodes, *prefab, prefabName, base, item, path);
                });
            } else if (member.key == "components") {
                ForEachItem(member.value, "components", path, problems, [&](const JsonValue& item) {
                    nodes[base].components.push_back(detail::ReadComponent(item, into, path));
                });
            } else if (member.key == "children") {
                if (!member.value.IsArray()) {
                    path.Fail(std::string("expected a list of objects, got ") + member.value.Describe());
                }
                children = &member.value;
            } else if (member.key != "prefab" && member.key != "name" &&
                       !detail::ReadObjectSetting(member, nodes[base], path)) {
                path.Fail("unknown key (expected prefab, name, tag, layer, active, transform, overrides, "
                          "components, children)");
            }
        } catch (const DataError& error) {
            problems.push_back(error.what());
        }
        // This clears the path after success and failure alike, so the next key starts from the
        // root's path again.
        path.Truncate(0);
    }

    // Appending after the whole copied tree keeps the nodes in depth-first order. The empty
    // default name lets a nested instance without a "name" fall back to its prefab's root name.
    if (children != nullptr) {
        for (size_t i = 0; i < children->Items().size(); ++i) {
            into.ReadObject(children->Items()[i], static_cast<int>(base), "",
                            "child " + std::to_string(i) + " of '" + Printable(rootPath) + "'", prefabs,
                            problems);
        }
    }
}

} // namespace engine
