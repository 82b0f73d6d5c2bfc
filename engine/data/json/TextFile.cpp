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

} // namespace

// One copy: the bytes are read straight into the string that is returned, to the end, as a pipe or a file
// that grows must be read anyway. The size is only asked of a file that fills the first read: a stat costs
// about what the read at the end does, and most data files fit the first read whole.
std::string ReadTextFile(const std::filesystem::path& path) {
    constexpr size_t kFirstRead = 4096;
    const FileDescriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        Unreadable(path, errno);
    }
    std::string text(kFirstRead, '\0');
    size_t used = 0;
    for (;;) {
        if (used == text.size()) {
            if (used > JsonValue::kMaxTextBytes) {
                TooLarge(path);
            }
            text.resize(GrownSize(path, file.fd, used));
        }
        const ssize_t got = read(file.fd, text.data() + used, text.size() - used);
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
    if (used > JsonValue::kMaxTextBytes) {
        TooLarge(path);
    }
    text.resize(used);
    return text;
}

} // namespace engine
