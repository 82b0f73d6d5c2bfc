#include "engine/data/json/TextFile.h"

#include "engine/data/json/DataError.h"
#include "engine/data/json/JsonValue.h"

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

} // namespace

// One copy: the size from the open file, then its bytes read straight into the string that is returned.
std::string ReadTextFile(const std::filesystem::path& path) {
    const FileDescriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        Unreadable(path, errno);
    }
    struct stat status {};
    if (fstat(file.fd, &status) != 0) {
        Unreadable(path, errno);
    }
    if (S_ISDIR(status.st_mode)) {
        Unreadable(path, EISDIR);
    }
    const auto size = static_cast<size_t>(status.st_size);
    if (size > JsonValue::kMaxTextBytes) {
        TooLarge(path);
    }
    // One byte more than the size, so that the read that fills it also shows the end: a regular file's read
    // returns less than asked only there. A file that grew since, or one that reports no size, grows the
    // string as it is read, to the end.
    std::string text(size + 1, '\0');
    const bool regular = S_ISREG(status.st_mode);
    size_t used = 0;
    for (;;) {
        const size_t asked = text.size() - used;
        const ssize_t got = read(file.fd, text.data() + used, asked);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            Unreadable(path, errno);
        }
        used += static_cast<size_t>(got);
        if (got == 0 || (regular && static_cast<size_t>(got) < asked)) {
            break;
        }
        if (used == text.size()) {
            if (used > JsonValue::kMaxTextBytes) {
                TooLarge(path);
            }
            text.resize(text.size() * 2);
        }
    }
    text.resize(used);
    return text;
}

} // namespace engine
