/*
 * Reads and replaces whole files through POSIX calls, reporting their failures as IoError with the
 * path and the system's reason. A save runs in a fixed order: fill a temporary beside the target,
 * sync it, close it, rename it over the target, then sync the folder. Whoever opens the target
 * meanwhile finds either the old content or the new, not a mixture.
 */
#include "engine/core/FileSystem.h"

#include "engine/core/Error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

[[noreturn]] void ThrowIo(const std::string& what, const std::string& path, int error) {
    throw IoError(what + " '" + path + "': " + std::strerror(error));
}

// Sole owner of one descriptor; copying is deleted because two owners would close the same number
// twice. A negative value means a failed open and is not closed.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now, so that a failing close (which can report a lost write) is seen.
    int Close() {
        const int result = ::close(fd_);
        // Cleared even when the close failed, so that the destructor does not close the number
        // again.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

void WriteAll(int fd, std::string_view text, const std::string& path) {
    size_t written = 0;
    while (written < text.size()) {
        // A write may take fewer bytes than asked: if 4096 of 10000 are taken, the next pass
        // offers the remaining 5904 from offset 4096.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowIo("cannot write", path, errno);
        }
        written += static_cast<size_t>(n);
    }
}

std::string ParentOf(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    // A bare name such as "save.json" has no parent part, so its folder is the current one.
    return parent.empty() ? std::string(".") : parent;
}

void SyncFolder(const std::string& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0 || ::fsync(fd.Get()) != 0) {
        ThrowIo("cannot sync folder", folder, errno);
    }
}

} // namespace

std::string FileSystem::TemporaryPathFor(const std::string& path) {
    return path + "." + std::to_string(::getpid()) + ".tmp";
}

void FileSystem::WriteAllTextAtomically(const std::string& path, std::string_view text) {
    // One temporary name per target and process: two processes saving into one folder never truncate or
    // rename each other's half-written file, and a crash leaves at most one stale temporary per process,
    // which that process's next save truncates and reuses. O_NOFOLLOW keeps a planted link from redirecting
    // it.
    const std::string temporary = TemporaryPathFor(path);
    {
        FileDescriptor fd(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (fd.Get() < 0) {
            ThrowIo("cannot create", temporary, errno);
        }
        try {
            WriteAll(fd.Get(), text, temporary);
            // Synced before the rename; otherwise a power cut could leave the new name on content
            // that never reached the disk.
            if (::fsync(fd.Get()) != 0) {
                ThrowIo("cannot sync", temporary, errno);
            }
            if (fd.Close() != 0) {
                ThrowIo("cannot close", temporary, errno);
            }
        } catch (...) {
            ::unlink(temporary.c_str());
            throw;
        }
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // Kept before the unlink, which may overwrite errno.
        const int error = errno;
        ::unlink(temporary.c_str());
        ThrowIo("cannot replace", path, error);
    }
    // The rename changes the folder's entry, which needs its own sync to survive a power cut.
    SyncFolder(ParentOf(path));
}

std::string FileSystem::ReadAllText(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        ThrowIo("cannot open", path, errno);
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowIo("cannot read", path, errno);
        }
        // Zero bytes mark the end of the file; an empty file therefore yields an empty string, not
        // an error.
        if (n == 0) {
            return text;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
}

bool FileSystem::DirectoryExists(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a folder counts as one; any failure to look gives false.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void FileSystem::CreateDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error || !DirectoryExists(path)) {
        throw IoError("cannot create folder '" + path + "': " + (error ? error.message() : "not a folder"));
    }
}

bool FileSystem::IsSinglePathComponent(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    // The explicit length 3 keeps the NUL in the set; without it the view would end after the
    // backslash.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string FileSystem::Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    // Both "saves" and "saves/" joined with "a.txt" give "saves/a.txt".
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

} // namespace engine
