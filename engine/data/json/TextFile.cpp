#include "engine/data/json/TextFile.h"

#include "engine/data/json/DataError.h"
#include "engine/data/json/JsonValue.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

[[noreturn]] void Unreadable(const std::filesystem::path& path, int error) {
    throw DataError(path.string() + ": cannot be read: " + std::strerror(error));
}

[[noreturn]] void TooLarge(const std::filesystem::path& path) {
    throw DataError(path.string() + ": refused: larger than " +
                    std::to_string(JsonValue::kMaxTextBytes >> 20) + " MiB");
}

// Closes the file on every way out.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() { close(fd); }
};

// What the string grows to once `used` bytes fill it: a regular file's whole size and one byte (the rest then
// comes in one read, and the read after it shows the end), else twice as much.
size_t GrownSize(const std::filesystem::path& path, int fd, size_t used) {
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && static_cast<size_t>(status.st_size) >= used) {
        if (static_cast<size_t>(status.st_size) > JsonValue::kMaxTextBytes) {
            TooLarge(path);
        }
        return static_cast<size_t>(status.st_size) + 1;
    }
    return used * 2;
}

// Reads into `room` bytes at `at` until they are full or the file ends; returns how many came. Stopping
// short therefore always means the end.
size_t ReadInto(const std::filesystem::path& path, int fd, char* at, size_t room) {
    size_t used = 0;
    while (used < room) {
        const ssize_t got = read(fd, at + used, room - used);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            Unreadable(path, errno); // a folder fails here, with EISDIR
        }
        if (got == 0) {
            break;
        }
        used += static_cast<size_t>(got);
    }
    return used;
}

} // namespace

// Most data files are a few hundred bytes: they are read into a buffer on the stack and copied once into a
// string of their own size, rather than into a larger string cleared first and kept oversized. A file that
// fills the buffer goes on straight into the string, grown to the file's size (asked only then: a stat
// costs about what the read at the end does), and is read to its end, as a pipe or a growing file must be.
std::string ReadTextFile(const std::filesystem::path& path) {
    const FileDescriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        Unreadable(path, errno);
    }
    std::array<char, 16384> first; // all but the largest few data files; filled by the read before the copy
    const size_t inFirst = ReadInto(path, file.fd, first.data(), first.size());
    std::string text(first.data(), inFirst);
    if (inFirst < first.size()) {
        return text;
    }
    size_t used = text.size();
    while (used == text.size()) {
        if (used > JsonValue::kMaxTextBytes) {
            TooLarge(path);
        }
        text.resize(GrownSize(path, file.fd, used));
        used += ReadInto(path, file.fd, text.data() + used, text.size() - used);
    }
    if (used > JsonValue::kMaxTextBytes) {
        TooLarge(path);
    }
    text.resize(used);
    return text;
}

} // namespace engine
