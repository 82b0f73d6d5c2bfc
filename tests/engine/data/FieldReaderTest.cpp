#include "engine/data/reflection/FieldReader.h"

#include "engine/data/json/JsonValue.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace datatest {
namespace {

template <typename T>
using List = std::vector<T>;

// A field nested deeper than most, and a plain one beside it.
struct Nest {
    List<List<List<List<List<List<List<List<List<List<int32_t>>>>>>>>>> deep;
    int32_t count = 0;

    static void Reflect(engine::TypeBuilder<Nest>& type) {
        type.Field("deep", &Nest::deep).Field("count", &Nest::count);
    }
};

const engine::TypeInfo& NestType() {
    static const engine::TypeInfo* type = [] {
        engine::TypeRegistry::Instance().Register<Nest>("ReaderTestNest", &Nest::Reflect);
        return engine::TypeRegistry::Instance().Of<Nest>();
    }();
    return *type;
}

// A problem names every step of the way down, however deep, and the next field's name alone.
TEST(FieldReaderTest, AProblemNamesTheWholePathAtAnyDepth) {
    const engine::JsonValue fields =
        engine::JsonValue::Parse(R"({"deep": [[[[[[[[[[1, "two"]]]]]]]]]], "count": "three"})", "nest.json");
    Nest nest;
    engine::KeepReferencesPolicy policy;
    engine::FieldPath path("nest.json", "Nest");
    std::vector<std::string> problems;
    engine::ReadFields(fields, NestType(), &nest, policy, path, &problems);
    const std::vector<std::string> expected = {
        "nest.json: object 'Nest', field 'deep[0][0][0][0][0][0][0][0][0][1]': expected a 32-bit integer, "
        "got text",
        "nest.json: object 'Nest', field 'count': expected a 32-bit integer, got text"};
    EXPECT_EQ(problems, expected);
    EXPECT_EQ(path.Depth(), 0u);
}

} // namespace
} // namespace datatest
