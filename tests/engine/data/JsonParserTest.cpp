/*
 * Holds the engine's own JSON reader to the behaviour of the library's parser by giving both the
 * same texts. ExpectAgreement runs a text through the two and compares first whether they accept
 * it and then the documents they build. The other tests cover the depth limit, repeated keys and
 * the way numbers are classified and keep their text.
 */
#include "engine/data/json/JsonParser.h"

#include "engine/data/json/DataError.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::JsonParser;
using engine::JsonValue;

// Our reader and the library's parser must take and refuse the same texts, and build the same documents.
void ExpectAgreement(const std::string& text, bool accepted) {
    // Printed in escaped form, since many of the texts hold control bytes or broken UTF-8 that
    // would garble the test output.
    SCOPED_TRACE(testing::PrintToString(text));
    JsonValue ours;
    const bool read = JsonParser::ReadWellFormed(text, ours);
    EXPECT_EQ(read, accepted);
    try {
        // The library reports a refusal by throwing, so for a text that should be refused, the
        // catch branch below is the expected path.
        const JsonValue library = JsonParser::ParseWithLibrary(text, "t.json");
        EXPECT_TRUE(accepted) << "the library takes it";
        // Our document means something only if our reader took the text; a wrong refusal has
        // already been reported above.
        if (read) {
            EXPECT_EQ(ours, library);
        }
    } catch (const engine::DataError& error) {
        EXPECT_FALSE(accepted) << "the library refuses it: " << error.what();
    }
}

TEST(JsonParserTest, TakesAndRefusesWhatTheLibraryDoes) {
    // Texts with raw bytes use ordinary literals; the others use raw literals so that JSON escapes
    // reach the reader as written. Many cases sit on a boundary: 1e-400 is too small for a double
    // but accepted, while 1e400 is too large and refused. In UTF-8, ED 9F BF is the last character
    // before the surrogates and passes, while ED A0 80 would encode a surrogate and fails; F4 8F
    // BF BF is the highest code point, and F4 90 80 80 lies beyond it.
    const std::vector<std::pair<std::string, bool>> cases{
        // The document around a value.
        {"{}", true},
        {" \t\r\n[ ] \n", true},
        {"", false},
        {"   ", false},
        {"{} {}", false},
        {"{}x", false},
        {"\xEF\xBB\xBF{\"a\":1}", true},
        {"\xEF\xBB{}", false},
        {"\f{}", false},
        {"\v[]", false},
        // Containers.
        {R"({"a":[1,{"b":null}],"c":{}})", true},
        {"[1,]", false},
        {R"({"a":1,})", false},
        {R"({"a" 1})", false},
        {R"({a:1})", false},
        {"[1 2]", false},
        {"[", false},
        {R"({"a":1)", false},
        {R"({"a":1,"a":2})", false},
        {R"({"a":{"b":1},"b":{"b":2}})", true},
        // Literals.
        {"[true,false,null]", true},
        {"tru", false},
        {"nul", false},
        {"True", false},
        {"[truex]", false},
        // Numbers, and how each is classified.
        {"[0,-0,7,-7,10,123456789]", true},
        {"[9223372036854775807,9223372036854775808,18446744073709551615]", true},
        {"[18446744073709551616,-9223372036854775808,-9223372036854775809]", true},
        {"[1.5,-0.0,1e5,1E+5,2e-3,0.5e1]", true},
        {"[1e-400,123456789012345678901234567890]", true},
        {"1e400", false},
        {"-1e400", false},
        {"[1" + std::string(400, '0') + "]", false},
        {"01", false},
        {"[1.]", false},
        {"[.5]", false},
        {"[-]", false},
        {"[+1]", false},
        {"[1e]", false},
        {"[1e+]", false},
        {"[0x10]", false},
        {"[NaN]", false},
        {"[Infinity]", false},
        // Strings: escapes, code points and UTF-8 as the library checks them.
        {R"(["a\"b\\c\/d\b\f\n\r\t"])", true},
        {R"(["\u0041\u00e9\u20AC\ud83d\ude00\u0000"])", true},
        {R"(["\ud83d"])", false},
        {R"(["\ud83dx"])", false},
        {R"(["\ud83d\u0041"])", false},
        {R"(["\ude00"])", false},
        {R"(["\u12"])", false},
        {R"(["\u12G4"])", false},
        {R"(["\x"])", false},
        {R"(["\'"])", false},
        {"[\"a\tb\"]", false},
        {"[\"a\x01\"]", false},
        {"[\"a\x7F\"]", true},
        {"[\"\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\"]", true},
        {"[\"\xC0\x80\"]", false},
        {"[\"\xC1\xBF\"]", false},
        {"[\"\xE0\x9F\xBF\"]", false},
        {"[\"\xED\xA0\x80\"]", false},
        {"[\"\xF0\x8F\xBF\xBF\"]", false},
        {"[\"\xF4\x90\x80\x80\"]", false},
        {"[\"\xF5\x80\x80\x80\"]", false},
        {"[\"\x80\"]", false},
        {"[\"\xE2\x82\"]", false},
        {"[\"\xE2\x82", false},
        {"[\"abc", false},
    };
    for (const auto& [text, accepted] : cases) {
        ExpectAgreement(text, accepted);
    }
}

TEST(JsonParserTest, LimitsAndRepeatedKeysAreLeftToTheLibrarysMessages) {
    const size_t depth = JsonValue::kMaxDepth;
    // The deepest nesting allowed and one level more, so that a limit off by one in either reader
    // shows up.
    ExpectAgreement(std::string(depth, '[') + std::string(depth, ']'), true);
    ExpectAgreement(std::string(depth + 1, '[') + std::string(depth + 1, ']'), false);

    // Large objects are checked for repeated keys too, whichever two keys repeat.
    std::string many = "{";
    for (int i = 0; i < 100; ++i) {
        many += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    }
    ExpectAgreement(many + "\"last\":0}", true);
    // k3 repeats a key from near the start and k99 the one just before it, so a check that looks
    // only at neighbouring keys, or only at the first ones, would fail.
    ExpectAgreement(many + "\"k3\":0}", false);
    ExpectAgreement(many + "\"k99\":0}", false);

    try {
        JsonParser::Parse(many + "\"k3\":0}", "big.json");
        ADD_FAILURE() << "no error";
    } catch (const engine::DataError& error) {
        // The whole message is compared: it must name the source, the repeated key and the object
        // that holds it.
        EXPECT_STREQ(error.what(), "big.json: the key 'k3' is given twice in the top-level object");
    }
}

TEST(JsonParserTest, NumbersKeepTheirKindAndFloatsTheirText) {
    // Each number takes the narrowest kind that fits: 9223372036854775808 is one above the largest
    // signed 64-bit value and becomes Unsigned, and 18446744073709551616 is one above the largest
    // unsigned value and becomes Float.
    const JsonValue document =
        JsonParser::Parse("[-0, 9223372036854775808, 18446744073709551616, 0.10, 1E+5]", "t.json");
    const auto& items = document.Items();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].GetKind(), JsonValue::Kind::Integer);
    // Minus zero without a fraction is an integer, so its sign is lost; written as -0.0 it would
    // be a float.
    EXPECT_EQ(items[0].AsInteger(), 0);
    EXPECT_EQ(items[1].GetKind(), JsonValue::Kind::Unsigned);
    EXPECT_EQ(items[1].AsUnsigned(), 9223372036854775808u);
    EXPECT_EQ(items[2].GetKind(), JsonValue::Kind::Float);
    EXPECT_EQ(items[2].Text(), "18446744073709551616");
    // The trailing zero, and the capital E and plus sign below, would vanish if the text were made
    // again from the parsed value.
    EXPECT_EQ(items[3].Text(), "0.10");
    EXPECT_EQ(items[4].Text(), "1E+5");
}

} // namespace
