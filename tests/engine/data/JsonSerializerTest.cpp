/*
 * Writes test assets to JSON text and reads text back over existing ones through JsonSerializer.
 * Writing is checked against exact strings, because field order, number form and escapes are all
 * part of the result. Reading changes only the fields whose keys are given, and an error must
 * leave the target as it was. To compare whole assets, the tests mostly write them out again and
 * compare the texts, which also covers values such as NaN that are not equal to themselves.
 */
#include "engine/data/reflection/JsonSerializer.h"

#include "DataTestTypes.h"
#include "engine/data/json/DataError.h"
#include "engine/data/json/JsonValue.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace datatest {
namespace {

using engine::JsonSerializer;

class JsonSerializerTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTypes(); }
};

// Instance IDs are not known in advance, so expected texts are put together with the ID read from
// the object.
std::string Id(const engine::Object& object) {
    return std::to_string(object.GetInstanceID());
}

TEST_F(JsonSerializerTest, WritesCompactDeclaredOrder) {
    TestAsset other;
    DerivedAsset asset;
    asset.flag = true;
    asset.count = -3;
    // Above the largest signed 32-bit value, 2147483647, so it would come out negative if written
    // as a signed number.
    asset.size = 4000000000u;
    asset.speed = 0.1f;
    asset.title = "a\"b\n\x01";
    asset.mode = Mode::Auto;
    asset.range = {1.5f, -2.0f};
    // The last value, 99, belongs to a member that is not serialized, and it must not appear in
    // the text.
    asset.band = {1, 5, "low", 99};
    asset.numbers = {1, 2};
    asset.bands = {{2, 3, "x", 0}};
    asset.grid = {{1}, {}};
    asset.names = {"n"};
    asset.other = &other;
    asset.anything = &other;
    asset.changed.AddEntry(
        {&other, engine::TypeRegistry::Instance().Of<TestAsset>()->FindOperation("Add"), 2});
    asset.extra = 1e-45f;
    asset.runtimeOnly = 12;

    // Fields of the base type come first and the derived type's extra comes last. The enum is
    // written as its number, an unset reference as instance ID 0, and the quaternion in the order
    // x, y, z, w, although its constructor takes w first. runtimeOnly was set to 12 but is absent.
    const std::string expected =
        R"({"flag":true,"count":-3,"size":4000000000,"speed":0.1,"title":"a\"b\n\u0001","mode":2,)"
        R"("range":{"x":1.5,"y":-2},"offset":{"x":0,"y":0,"z":0},"color":{"x":0,"y":0,"z":0,"w":0},)"
        R"("turn":{"x":0,"y":0,"z":0,"w":1},"band":{"Min":1,"Max":5,"label":"low"},"numbers":[1,2],)"
        R"("bands":[{"Min":2,"Max":3,"label":"x"}],"grid":[[1],[]],"names":["n"],"other":{"instanceID":)" +
        Id(other) + R"(},"prefab":{"instanceID":0},"anything":{"instanceID":)" + Id(other) +
        R"(},"changed":[{"target":{"instanceID":)" + Id(other) +
        R"(},"operation":"Add","argument":{"int":2}}],"extra":1e-45})";
    EXPECT_EQ(JsonSerializer::ToJson(asset), expected);
    // A plain record can be written by itself and gives the same text as it does inside the asset.
    EXPECT_EQ(JsonSerializer::ToJson(asset.band), R"({"Min":1,"Max":5,"label":"low"})");
}

struct FloatCase {
    float value;
    const char* text;
};

TEST_F(JsonSerializerTest, FloatsAreShortestAndReadBackExactly) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The cases include the largest finite float and the smallest positive one. JSON has no
    // literal for NaN or the infinities, so those are written as text in quotes.
    const FloatCase cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1"},
        {-0.0f, "-0.0"},
        {123456792.0f, "123456792"},
        {3.4028235e38f, "3.4028235e+38"},
        {1e-45f, "1e-45"},
        {7.038531e-26f, "7.038531e-26"}, // rounds wrongly when read through a double first
        {nan, "\"NaN\""},
        {inf, "\"Infinity\""},
        {-inf, "\"-Infinity\""},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.text);
        TestAsset asset;
        asset.speed = c.value;
        const std::string text = JsonSerializer::ToJson(asset);
        // The comma is part of the search, since "1" alone would also match the start of
        // 123456792.
        EXPECT_NE(text.find(std::string("\"speed\":") + c.text + ","), std::string::npos) << text;
        TestAsset back;
        JsonSerializer::FromJsonOverwrite(text, back);
        // The bits are compared because -0.0 equals 0.0 in an ordinary comparison. NaN is let
        // through separately, since its bits may differ after reading while it is still a NaN.
        EXPECT_EQ(std::memcmp(&back.speed, &c.value, sizeof(float)) == 0 ||
                      (std::isnan(c.value) && std::isnan(back.speed)),
                  true);
        EXPECT_EQ(JsonSerializer::ToJson(back), text);
    }
}

TEST_F(JsonSerializerTest, InvalidUtf8IsReplaced) {
    TestAsset asset;
    // A valid two-byte character followed by three broken sequences: a byte that never occurs in
    // UTF-8, a three-byte character cut short, and an encoded surrogate.
    asset.title = std::string("ok\xC3\xA9 \xFF \xE2\x82 \xED\xA0\x80 end");
    // The valid character stays. FF gives one replacement character, and so does the cut-off E2 82
    // as a whole, but ED A0 80 gives three, because A0 may not follow ED and each byte is then
    // replaced by itself.
    EXPECT_NE(
        JsonSerializer::ToJson(asset).find(
            "\"title\":\"ok\xC3\xA9 \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD end\""),
        std::string::npos);
}

TEST_F(JsonSerializerTest, OverwriteReplacesOnlyTheKeysGiven) {
    TestAsset target;
    DerivedAsset asset;
    asset.count = 5;
    asset.title = "kept";
    asset.other = &target;
    asset.numbers = {9, 9, 9};
    asset.bands = {{7, 8, "old", 0}};
    // Besides plain values, the text holds an unknown key, which is skipped with all its contents,
    // a reference to an ID, and a callback entry without a meaningful key. None of these may cause
    // an error.
    JsonSerializer::FromJsonOverwrite(
        R"({"count":2,"unknown":{"deep":[1]},"numbers":[4],"other":{"instanceID":12345},)"
        R"("bands":[{"label":"new"}],"band":{"Max":6},"extra":0.5,"changed":[{"x":1}]})",
        asset);
    EXPECT_EQ(asset.count, 2);
    EXPECT_EQ(asset.title, "kept");
    // Three items become one, so the new list is not merged into the old one.
    EXPECT_EQ(asset.numbers, std::vector<int32_t>{4});
    ASSERT_EQ(asset.bands.size(), 1u);
    EXPECT_EQ(asset.bands[0].Min, 0); // a list is replaced whole: its items start from their defaults
    EXPECT_EQ(asset.bands[0].label, "new");
    // Unlike list items, a nested record is overwritten in place, key by key; the text gives only
    // its Max.
    EXPECT_EQ(asset.band.Max, 6);
    EXPECT_EQ(asset.extra, 0.5f);
    EXPECT_EQ(asset.other.Get(), &target); // reference records are never resolved
}

// The error is a fragment that must occur in the message, so a case can leave out the source name
// or the details that follow.
struct BadText {
    const char* text;
    const char* error;
};

TEST_F(JsonSerializerTest, BadTextIsOneErrorNamingTheFieldAndChangesNothing) {
    // The cases go from a wrong type and values out of range to errors inside records and lists,
    // where the path must lead to the exact spot: bands[1].label names the second item after a
    // valid first one. The last three fail before any field is reached, so their messages name
    // only the source.
    const BadText cases[] = {
        {R"({"count":"3"})", "save.json, field 'count': expected a 32-bit integer, got text"},
        {R"({"count":2.5})", "save.json, field 'count': expected a 32-bit integer, got 2.5"},
        {R"({"count":3000000000})", "field 'count': 3000000000 is out of range for a 32-bit integer"},
        {R"({"size":-1})", "field 'size': -1 is out of range for a 32-bit unsigned integer"},
        {R"({"speed":1e39})", "field 'speed': 1e39 is out of range for a 32-bit float"},
        {R"({"speed":"fast"})", "field 'speed': expected a number, got the text \"fast\""},
        {R"({"flag":1})", "field 'flag': expected true or false, got a number"},
        {R"({"band":{"Min":true}})", "field 'band.Min': expected a 32-bit integer, got a boolean"},
        {R"({"bands":[{},{"label":3}]})", "field 'bands[1].label': expected text, got a number"},
        {R"({"offset":{"x":"1"}})", "field 'offset.x': expected a number, got the text \"1\""},
        {R"({"other":5})", "field 'other': expected a reference record, got a number"},
        {R"({"changed":{}})", "field 'changed': expected a list of callback entries, got an object"},
        {R"([1])", "save.json: expected an object of TestAsset fields, got a list"},
        {R"({"count":1,)", "save.json: malformed JSON: parse error at line 1, column 12"},
        {"", "save.json: malformed JSON"},
    };
    for (const BadText& c : cases) {
        SCOPED_TRACE(c.text);
        TestAsset asset;
        asset.count = 77;
        asset.bands = {{1, 1, "one", 0}};
        // Taken after count and bands have been set to values unlike their defaults, so that both
        // a partial write and a reset to defaults would show in the comparison at the end.
        const std::string before = JsonSerializer::ToJson(asset);
        try {
            JsonSerializer::FromJsonOverwrite(c.text, asset, "save.json");
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
            // Messages must stay on one line, including those passed on from the library.
            EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
        }
        EXPECT_EQ(JsonSerializer::ToJson(asset), before);
    }
}

TEST_F(JsonSerializerTest, DeepOrHugeInputIsRefused) {
    TestAsset asset;
    // Nested so deeply that a reader calling itself once per level could exhaust the stack, so the
    // depth has to be limited while reading.
    const std::string deep = R"({"band":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_THROW(JsonSerializer::FromJsonOverwrite(deep, asset), engine::DataError);
    std::string huge = R"({"title":")";
    // The title alone fills the allowed size, so the key and brackets around it push the whole
    // text just over the limit.
    huge.append(engine::JsonValue::kMaxTextBytes, 'x');
    huge += "\"}";
    try {
        JsonSerializer::FromJsonOverwrite(huge, asset);
        ADD_FAILURE() << "no error";
    } catch (const engine::DataError& error) {
        EXPECT_NE(std::string(error.what()).find("refused: larger than"), std::string::npos);
    }
    // The oversized text was well formed, so an empty title shows that it was refused before
    // anything was stored.
    EXPECT_TRUE(asset.title.empty());
}

TEST_F(JsonSerializerTest, WriteReadWriteGivesTheSameText) {
    DerivedAsset asset;
    asset.speed = std::numeric_limits<float>::quiet_NaN();
    // The components are w, x, y, z in this order. The single negative one is y, so swapped
    // components would change the text on the second write.
    asset.turn = glm::quat(0.5f, 0.5f, -0.5f, 0.5f);
    // One third has no exact decimal form, and the others are very small, negative and very large,
    // so each needs enough digits to come back as the same float.
    asset.color = {1.0f / 3.0f, 2e-38f, -7.5f, 1e30f};
    asset.title = "line\nbreak \xF0\x9F\x94\xA5";
    asset.bands = {{1, 2, "a", 0}, {3, 4, "b", 0}};
    asset.extra = -0.0f;
    const std::string first = JsonSerializer::ToJson(asset);
    DerivedAsset copy;
    JsonSerializer::FromJsonOverwrite(first, copy);
    // The texts are compared, not the fields, because speed is NaN and -0.0 would pass as equal to
    // 0.0.
    EXPECT_EQ(JsonSerializer::ToJson(copy), first);
}

} // namespace
} // namespace datatest
