/*
 * Turns the references, callback lists and layer names written in project files into typed
 * targets, live objects and bit masks. A reference is resolved against the project's names or the
 * file's own object tree, then against the components of the node it lands on, and last against
 * what the field accepts. The same path serves checking and loading: types come from the layouts,
 * so a check works while the live pointers are still null. A problem leaves through path.Fail,
 * which does not return, and the lines after each such call rely on that.
 */
#include "engine/data/project/FileReferencePolicy.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/project/ObjectTemplate.h"
#include "engine/data/reflection/CallbackList.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine {

namespace {

// An unregistered type (an interface) by its C++ name, without namespaces: "IDamageable".
std::string ReadableTypeName(std::type_index type) {
    // The demangler allocates its result with malloc, hence std::free as the deleter. If
    // demangling fails, the raw type name is used instead. For "engine::IDamageable" the last "::"
    // is at 6, so the text from 8 on is kept.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

// The description is built on the first call for a type and shared by later ones, so the returned
// reference stays valid.
template <typename T>
const FieldInfo& ValueField() {
    static const FieldInfo field = detail::Describe<T>();
    return field;
}

} // namespace

// An interface has no place in the registered type hierarchy that IsA walks, so the field's own
// test function decides, and it must be set for that kind. A default Wanted has kind Any and takes
// every candidate.
bool FileReferencePolicy::Wanted::Accepts(const TypeInfo& candidate) const {
    if (target == ReferenceTarget::Interface) {
        return implementedBy(candidate);
    }
    return target == ReferenceTarget::Any || candidate.IsA(type);
}

// Used for problem texts. The registered name is preferred, as it is the one files use; interfaces
// fall back to their C++ name.
std::string FileReferencePolicy::Wanted::Describe() const {
    const TypeInfo* registered = TypeRegistry::Instance().Find(type);
    const std::string name = registered != nullptr ? registered->name : ReadableTypeName(type);
    return target == ReferenceTarget::Interface ? "an implementer of " + name : "a " + name;
}

// The order of the braces follows the members of Wanted.
FileReferencePolicy::Wanted FileReferencePolicy::WantedBy(const FieldInfo& field) {
    return {field.referenceTarget, field.type, field.implementedBy};
}

// Returns the type along with the object, since the object is null during a check. A null type
// means an empty reference, so callers that need a target must rule that out first.
FileReferencePolicy::Target FileReferencePolicy::Resolve(const JsonValue& value, const Wanted& wanted,
                                                         FieldPath& path) {
    // Null is accepted before the field's demands are looked at, so a reference of any kind may be
    // left empty.
    if (value.IsNull()) {
        return {};
    }
    if (!value.IsObject()) {
        path.Fail(
            std::string("expected a reference ({\"asset\": name}, {\"prefab\": name} or {\"object\": path}), "
                        "got ") +
            value.Describe());
    }
    // Tested ahead of the key check, which would otherwise report this record as merely having an
    // unknown key.
    if (value.Find("instanceID") != nullptr) {
        path.Fail(
            "a run-time reference record cannot be loaded from a file; name the asset, prefab or object");
    }
    CheckKeys(value, {"asset", "prefab", "object", "component"}, "a reference", path);
    const JsonValue* asset = value.Find("asset");
    const JsonValue* prefab = value.Find("prefab");
    const JsonValue* object = value.Find("object");
    const JsonValue* component = value.Find("component");
    // The comparisons add up as 0 or 1 each: a lone "component" gives 0, "asset" together with
    // "prefab" gives 2, and both are refused.
    if ((asset != nullptr) + (prefab != nullptr) + (object != nullptr) != 1) {
        path.Fail("a reference names exactly one of \"asset\", \"prefab\" or \"object\"");
    }

    Target target;
    std::string named;
    if (asset != nullptr) {
        named = TextOf(*asset, "the asset's name", path);
        if (component != nullptr) {
            path.Fail("a data asset has no components");
        }
        const auto found = names_.assets.find(named);
        if (found == names_.assets.end()) {
            path.Fail("no data asset named '" + Printable(named) + "'");
        }
        // The asset's recorded type is used rather than asking the live asset, which is null until
        // the project is loaded.
        target = {found->second.type, found->second.live};
    } else if (prefab != nullptr) {
        named = TextOf(*prefab, "the prefab's name", path);
        const auto found = names_.prefabs.find(named);
        if (found == names_.prefabs.end()) {
            path.Fail("no prefab named '" + Printable(named) + "'");
        }
        // A prefab that failed to read can still be listed with a layout without nodes.
        // ResolveInTree indexes the node directly, so this must be caught here.
        if (found->second.layout->Nodes().empty()) {
            path.Fail("the prefab '" + Printable(named) + "' could not be read");
        }
        // Node 0 is the prefab's root, because a parent is added to a template before its
        // children.
        target = ResolveInTree(*found->second.layout, 0, found->second.live.Get(), component, wanted, path);
    } else {
        named = TextOf(*object, "the object's path", path);
        if (local_ == nullptr) {
            path.Fail("a data asset cannot refer to the objects of a scene; refer to a prefab instead");
        }
        // Both special results must be turned away before the number is used as an index.
        const int node = local_->FindNode(named);
        if (node == ObjectTemplate::kNoNode) {
            path.Fail("no object at path '" + Printable(named) + "' in this file");
        }
        if (node == ObjectTemplate::kAmbiguous) {
            path.Fail("the path '" + Printable(named) + "' is ambiguous: siblings on it share a name");
        }
        // The live list may belong to a larger tree in which this file's objects start at offset_.
        // With an offset of 5, node 2 of this file is entry 7.
        SceneObject* live = live_ != nullptr ? (*live_)[offset_ + static_cast<size_t>(node)] : nullptr;
        target = ResolveInTree(*local_, node, live, component, wanted, path);
    }
    // This is where an asset's type meets the field's demand. It also matters for an explicitly
    // named component, which ResolveInTree picks without asking whether the field takes it.
    if (!wanted.Accepts(*target.type)) {
        path.Fail("'" + Printable(named) + "' is a " + target.type->name + ", not " + wanted.Describe());
    }
    return target;
}

// Searches the layout, not the live object, so that a check and a load choose the same component.
// liveObject may be null; the type is then still returned.
FileReferencePolicy::Target FileReferencePolicy::ResolveInTree(const ObjectTemplate& layout, int node,
                                                               SceneObject* liveObject,
                                                               const JsonValue* component,
                                                               const Wanted& wanted, FieldPath& path) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    const TemplateNode& layoutNode = layout.Nodes()[static_cast<size_t>(node)];
    // The component picked: the named type, or the first component the field accepts.
    Wanted picked = wanted;
    std::string pickedName; // as a problem names what is missing
    // A named component replaces the field's demand during the search; Resolve compares the
    // outcome with the field afterwards.
    if (component != nullptr) {
        const std::string& name = TextOf(*component, "the component's type", path);
        const TypeInfo* named = registry.Find(name);
        if (named == nullptr || named->category != TypeCategory::Component) {
            path.Fail("no component type named '" + Printable(name) + "'");
        }
        picked = {ReferenceTarget::Component, named->type, nullptr};
        pickedName = named->name + " component";
    } else if (wanted.target == ReferenceTarget::SceneObject || wanted.target == ReferenceTarget::Any) {
        // Without a "component" key, a field of kind Any gets the object itself. A callback target
        // {"object": "Player"} is therefore the SceneObject and not one of its components.
        return {registry.Of<SceneObject>(), liveObject};
    } else if (wanted.target == ReferenceTarget::Asset) {
        path.Fail("the field takes a data asset, not an object");
    } else if (wanted.target == ReferenceTarget::Interface) {
        pickedName = "component implementing " + ReadableTypeName(wanted.type);
    } else {
        const TypeInfo* registered = registry.Find(wanted.type);
        if (registered == nullptr) {
            path.Fail(std::string("the field's component type ") + wanted.type.name() + " is not registered");
        }
        pickedName = registered->name + " component";
    }

    // The transform comes first among an object's components, as it does on live objects.
    const TypeInfo* transform = registry.Of<Transform>();
    // The transform is absent from the layout's component list, since files give it under a key of
    // its own, so it needs this separate test.
    if (picked.Accepts(*transform)) {
        return {transform, liveObject != nullptr ? &liveObject->GetTransform() : nullptr};
    }
    for (size_t i = 0; i < layoutNode.components.size(); ++i) {
        const TypeInfo* type = layoutNode.components[i].type;
        if (picked.Accepts(*type)) {
            Object* live = nullptr;
            // Live component 0 is the transform, so layout component 0 is live component 1. If the
            // live object has too few components, the type is returned with a null object.
            if (liveObject != nullptr && i + 1 < liveObject->Components().size()) {
                live = liveObject->Components()[i + 1].get();
            }
            return {type, live};
        }
    }
    path.Fail("object '" + Printable(layoutNode.path) + "' has no " + pickedName);
}

// The reference is resolved even when there is no target to write to, so that wrong names are
// still reported. During a check the setter receives null for a correct name too.
void FileReferencePolicy::ReadReference(const JsonValue& value, const FieldInfo& field, void* target,
                                        FieldPath& path) {
    const Target resolved = Resolve(value, WantedBy(field), path);
    if (target != nullptr && !field.reference.set(target, resolved.object)) {
        path.Fail("the object is not of the field's type");
    }
}

// Entries are gathered in a local list and handed over at the end, so a failure halfway leaves the
// target's list as it was.
void FileReferencePolicy::ReadCallbackList(const JsonValue& value, const FieldInfo& field, void* target,
                                           FieldPath& path) {
    if (!value.IsArray()) {
        path.Fail(std::string("expected a list of callback entries, got ") + value.Describe());
    }
    std::vector<CallbackEntry> entries;
    for (size_t i = 0; i < value.Items().size(); ++i) {
        const JsonValue& item = value.Items()[i];
        path.Push(i);
        if (!item.IsObject()) {
            path.Fail(std::string("expected a callback entry, got ") + item.Describe());
        }
        CheckKeys(item, {"target", "operation", "argument"}, "a callback entry", path);
        const JsonValue* targetValue = item.Find("target");
        const JsonValue* operationValue = item.Find("operation");
        // Resolve would answer null with a null type, and the operation lookup below dereferences
        // that type.
        if (targetValue == nullptr || targetValue->IsNull()) {
            path.Fail("a callback entry needs a target");
        }
        if (operationValue == nullptr) {
            path.Fail("a callback entry needs an operation");
        }
        path.Push("target");
        // Any kind of target will do here; whether it fits is decided by the operations its type
        // has.
        const Target bound = Resolve(*targetValue, Wanted{}, path);
        path.Pop();
        const std::string& operationName = TextOf(*operationValue, "the operation's name", path);

        CallbackArgument argument;
        const TypeInfo* constantType = nullptr;
        // With no "argument" key the kind stays None, and an operation without an argument is
        // looked for.
        ArgumentKind kind = ArgumentKind::None;
        if (const JsonValue* given = item.Find("argument")) {
            path.Push("argument");
            // The bare text "dynamic" passes on the argument the callback list is invoked with, so
            // its kind comes from the field. A constant text of that spelling is written
            // {"string": "dynamic"}.
            if (given->IsString() && given->Text() == "dynamic") {
                argument = DynamicArgument{};
                kind = field.callbackArgument;
            } else {
                // Requiring one member rules out the empty object as well, so Members()[0] exists
                // below.
                if (!given->IsObject() || given->Members().size() != 1) {
                    path.Fail(
                        "expected \"dynamic\" or one of {\"bool\": ...}, {\"int\": ...}, {\"float\": ...}, "
                        "{\"string\": ...}, {\"reference\": ...}");
                }
                const JsonMember& constant = given->Members()[0];
                path.Push(constant.key);
                if (constant.key == "bool") {
                    bool flag = false;
                    ReadValue(constant.value, ValueField<bool>(), &flag, *this, path);
                    argument = flag;
                } else if (constant.key == "int") {
                    int32_t integer = 0;
                    ReadValue(constant.value, ValueField<int32_t>(), &integer, *this, path);
                    argument = integer;
                } else if (constant.key == "float") {
                    float number = 0.0f;
                    ReadValue(constant.value, ValueField<float>(), &number, *this, path);
                    argument = number;
                } else if (constant.key == "string") {
                    std::string text;
                    ReadValue(constant.value, ValueField<std::string>(), &text, *this, path);
                    argument = std::move(text);
                } else if (constant.key == "reference") {
                    const Target object = Resolve(constant.value, Wanted{}, path);
                    // The type is kept beside the handle because the handle is null during a
                    // check, and the binding test still has to compare types.
                    constantType = object.type;
                    argument = Handle<Object>(object.object);
                } else {
                    path.Fail("unknown kind of constant");
                }
                path.Pop();
                kind = ConstantArgumentKind(argument);
            }
            path.Pop();
        }

        path.Push("operation");
        // Name and argument kind are matched together, so operations of one name can differ by
        // what they take.
        const OperationInfo* operation = bound.type->FindOperation(operationName, kind);
        if (operation == nullptr) {
            // A second lookup by name alone tells an unknown operation from one that exists but
            // does not take this argument, which gives a more useful message.
            const OperationInfo* other = bound.type->FindOperation(operationName);
            if (other == nullptr) {
                path.Fail(bound.type->name + " has no operation '" + Printable(operationName) + "'");
            }
            path.Fail(BindingProblem(*other, argument, constantType, field.callbackArgument,
                                     field.callbackArgumentType));
        }
        // A matching kind is not enough: a reference argument, for example, also has a type that
        // must suit the operation. An empty text means the binding fits.
        const std::string problem = BindingProblem(*operation, argument, constantType, field.callbackArgument,
                                                   field.callbackArgumentType);
        if (!problem.empty()) {
            path.Fail(problem);
        }
        path.Pop();
        entries.push_back({Handle<Object>(bound.object), operation, std::move(argument)});
        path.Pop();
    }
    // Without a target the entries have been fully checked and are simply dropped.
    if (target != nullptr) {
        field.callbackList(target)->SetEntries(std::move(entries));
    }
}

// Builds a mask with one bit per named layer. An empty list gives 0, and repeating a name changes
// nothing.
uint32_t FileReferencePolicy::ReadLayerNames(const JsonValue& names, FieldPath& path) {
    uint32_t mask = 0;
    for (size_t i = 0; i < names.Items().size(); ++i) {
        path.Push(i);
        const std::string& name = TextOf(names.Items()[i], "a layer's name", path);
        const auto layer = std::find(names_.layers.begin(), names_.layers.end(), name);
        // An empty name is refused because it would match an unnamed entry of the layer list.
        // Positions from 32 on have no bit in the mask.
        if (name.empty() || layer == names_.layers.end() || layer - names_.layers.begin() >= 32) {
            path.Fail("no layer named '" + Printable(name) + "' (" +
                      (names_.layersSource.empty() ? std::string("no asset of the project names the layers")
                                                   : "the layers are named in " + names_.layersSource) +
                      ")");
        }
        // Names at positions 0 and 3 give 1 | 8 = 9. The unsigned 1 keeps the shift valid for
        // position 31.
        mask |= 1u << (layer - names_.layers.begin());
        path.Pop();
    }
    return mask;
}

} // namespace engine
