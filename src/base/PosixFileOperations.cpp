// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "base/PosixFileOperations.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vorb {

namespace fs = std::filesystem;

namespace {

FileOperations::Kind kindOfMode(mode_t mode) {
    return S_ISDIR(mode)   ? FileOperations::Kind::directory
           : S_ISREG(mode) ? FileOperations::Kind::regular
                           : FileOperations::Kind::other;
}

} // namespace

int PosixFileOperations::openForReading(const fs::path& file, Handle& handle, Kind& kind) {
    // Non-blocking, so that a named pipe cannot hang the start; the reader
    // refuses it like everything else that is not a plain file.
    int fd = -1;
    do {
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    kind = kindOfMode(st.st_mode);
    handle = fd;
    return 0;
}

int PosixFileOperations::read(Handle handle, std::span<unsigned char> bytes, std::size_t& count) {
    ssize_t n = 0;
    do {
        n = ::read(handle, bytes.data(), bytes.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) return errno;
    count = static_cast<std::size_t>(n);
    return 0;
}

int PosixFileOperations::readLink(const fs::path& path, std::optional<fs::path>& next) {
    next.reset();
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return 0;
    fs::path target = fs::read_symlink(path, error);
    if (error) return error.value();
    next = std::move(target);
    return 0;
}

int PosixFileOperations::kindOf(const fs::path& file, Kind& kind) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return errno;
    kind = kindOfMode(st.st_mode);
    return 0;
}

int PosixFileOperations::checkWritable(const fs::path& file) {
    return ::access(file.c_str(), W_OK) == 0 ? 0 : errno;
}

int PosixFileOperations::openForWriting(const fs::path& file, Handle& handle) {
    int fd = -1;
    do {
        fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    handle = fd;
    return 0;
}

int PosixFileOperations::openTemporary(const fs::path& temporary, const fs::path& replaced,
                                       Handle& handle) {
    // O_EXCL creates the file or fails, so nothing that already has the name,
    // a planted link included, is ever written through.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    struct stat st {};
    if (::stat(replaced.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        static_cast<void>(::fchmod(fd, st.st_mode & 07777));
    handle = fd;
    return 0;
}

int PosixFileOperations::write(Handle handle, std::string_view bytes, std::size_t& written) {
    ssize_t n = 0;
    do {
        n = ::write(handle, bytes.data(), bytes.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) return errno;
    written = static_cast<std::size_t>(n);
    return 0;
}

int PosixFileOperations::sync(Handle handle) {
    return ::fsync(handle) == 0 ? 0 : errno;
}

int PosixFileOperations::close(Handle handle) {
    return ::close(handle) == 0 ? 0 : errno;
}

int PosixFileOperations::rename(const fs::path& from, const fs::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixFileOperations::syncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

int PosixFileOperations::remove(const fs::path& file) {
    return ::unlink(file.c_str()) == 0 ? 0 : errno;
}

FileOperations& posixFileOperations() {
    static PosixFileOperations operations;
    return operations;
}

} // namespace vorb
