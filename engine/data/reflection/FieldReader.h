#pragma once
// Reads JSON values into serialized fields through the type registry. Every read can first run without a
// target (validation: nothing is written, every problem is found), then with one, so that a read that
// fails changes nothing. What references and callback lists mean depends on the reader: text overwriting
// a live object keeps them, a file being loaded resolves them by name and path.
#include "engine/data/json/JsonValue.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the value being read lies, for the one-line error:
// "<source>: object 'Player/Body', component Monster, field 'stats.Vitality[2].x': ...". The texts it is
// made from must outlive it; the line is only put together when something fails.
class FieldPath {
public:
    explicit FieldPath(std::string_view source, std::string_view object = {}, std::string_view component = {})
        : source_(source), object_(object), component_(component) {}

    void Push(std::string_view name) { Append({name, -1}); }
    void Push(size_t index) { Append({{}, static_cast<long>(index)}); }
    void Pop() { --depth_; }
    size_t Depth() const { return depth_; }
    // Back to an earlier depth, after a read that failed part-way down.
    void Truncate(size_t depth) { depth_ = depth; }

    [[noreturn]] void Fail(std::string_view problem) const;
    std::string Describe() const;

private:
    struct Segment {
        std::string_view name;
        long index;
    };
    // Fields nest a few levels deep: those segments live in the path itself (a path is made per component
    // read), deeper ones in `deeper_`.
    static constexpr size_t kNear = 8;
    void Append(const Segment& segment) {
        if (depth_ < kNear) {
            near_[depth_] = segment;
        } else {
            AppendDeeper(segment);
        }
        ++depth_;
    }
    void AppendDeeper(const Segment& segment);
    const Segment& At(size_t i) const { return i < kNear ? near_[i] : deeper_[i - kNear]; }
    std::string Context() const;

    std::string_view source_;
    std::string_view object_;
    std::string_view component_;
    std::array<Segment, kNear> near_;
    std::vector<Segment> deeper_;
    size_t depth_ = 0;
};

class ReadPolicy {
public:
    virtual ~ReadPolicy() = default;
    // Strict readers (files) refuse unknown and repeated keys; lenient ones (overwriting text) skip them.
    virtual bool Strict() const = 0;
    // `target` is the field's Handle, or null while validating.
    virtual void ReadReference(const JsonValue& value, const FieldInfo& field, void* target,
                               FieldPath& path) = 0;
    // `target` is the field's list, or null while validating.
    virtual void ReadCallbackList(const JsonValue& value, const FieldInfo& field, void* target,
                                  FieldPath& path) = 0;
    // A layer mask given as a list of layer names; only project files know the names.
    virtual uint32_t ReadLayerNames(const JsonValue& names, FieldPath& path);
};

// The keys of `object` present in `type`'s fields replace them. `owner` is the object (as Object*) or the
// record; null validates only. With `problems`, each field's first problem is collected and the rest of
// the fields still read; without, the first problem throws DataError.
void ReadFields(const JsonValue& object, const TypeInfo& type, void* owner, ReadPolicy& policy,
                FieldPath& path, std::vector<std::string>* problems = nullptr);
void ReadValue(const JsonValue& value, const FieldInfo& field, void* target, ReadPolicy& policy,
               FieldPath& path);

// The text of `value`, or a failure saying what text was expected there (`what`: "the asset's name").
const std::string& TextOf(const JsonValue& value, std::string_view what, FieldPath& path);

// Refuses a key of `object` that is not among `allowed`; `what` names the object. (A key given twice
// never reaches a reader: the JSON reader refuses it.)
void CheckKeys(const JsonValue& object, std::initializer_list<std::string_view> allowed,
               std::string_view what, FieldPath& path);

// Overwriting from text: references and callback lists keep their values, unknown keys are skipped.
class KeepReferencesPolicy final : public ReadPolicy {
public:
    bool Strict() const override { return false; }
    void ReadReference(const JsonValue& value, const FieldInfo& field, void* target,
                       FieldPath& path) override;
    void ReadCallbackList(const JsonValue& value, const FieldInfo& field, void* target,
                          FieldPath& path) override;
};

} // namespace engine
