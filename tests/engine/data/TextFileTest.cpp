/*
 * Checks that a text file is read back exactly, or fails with a DataError whose message starts
 * with the path and goes on to the reason. The tests write real files into a scratch folder and
 * read them again. Failures are compared as whole messages, so a change of wording in the reader
 * shows up here.
 */
#include "engine/data/json/TextFile.h"

#include "DataTestTypes.h"
#include "engine/data/json/DataError.h"
#include "engine/data/json/JsonValue.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace datatest {
namespace {

void Write(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test reads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Returns "read" when nothing was thrown, so an unexpected success shows up as a text mismatch. An
// exception of another type passes through and fails the test.
std::string FailureOf(const std::filesystem::path& path) {
    try {
        engine::ReadTextFile(path);
    } catch (const engine::DataError& error) {
        return error.what();
    }
    return "read";
}

// Every length around the first read's and its doubling comes back byte for byte.
TEST(TextFileTest, ReadsEveryFileWhole) {
    const std::filesystem::path folder = ScratchFolder();
    for (const size_t length : {0u, 1u, 16383u, 16384u, 16385u, 32768u, 51210u}) {
        std::string bytes(length, '\0');
        for (size_t i = 0; i < length; ++i) {
            // The pattern repeats every 23 bytes, which does not divide 16384. Byte 16384 is 'a' +
            // 8, not 'a', so a block read twice or put in the wrong place would not match.
            bytes[i] = static_cast<char>('a' + i % 23);
        }
        const std::filesystem::path path = folder / ("file" + std::to_string(length));
        Write(path, bytes);
        EXPECT_EQ(engine::ReadTextFile(path), bytes) << length << " bytes";
    }
}

TEST(TextFileTest, WhatCannotBeReadNamesTheFileAndWhy) {
    const std::filesystem::path folder = ScratchFolder();
    EXPECT_EQ(FailureOf(folder / "missing.json"),
              (folder / "missing.json").string() + ": cannot be read: No such file or directory");
    std::filesystem::create_directory(folder / "folder.json");
    EXPECT_EQ(FailureOf(folder / "folder.json"),
              (folder / "folder.json").string() + ": cannot be read: Is a directory");
}

// The limit is the JSON reader's: a file of that size is read, one byte more is refused.
TEST(TextFileTest, AFileOverTheLimitIsRefused) {
    const std::filesystem::path folder = ScratchFolder();
    const std::filesystem::path path = folder / "big.json";
    Write(path, "");
    // Resizing extends the file with zero bytes, so the test need not build the contents in
    // memory; only the size is compared.
    std::filesystem::resize_file(path, engine::JsonValue::kMaxTextBytes);
    EXPECT_EQ(engine::ReadTextFile(path).size(), engine::JsonValue::kMaxTextBytes);
    std::filesystem::resize_file(path, engine::JsonValue::kMaxTextBytes + 1);
    // The message spells out 32 MiB, so it has to change together with kMaxTextBytes.
    EXPECT_EQ(FailureOf(path), path.string() + ": refused: larger than 32 MiB");
}

} // namespace
} // namespace datatest
