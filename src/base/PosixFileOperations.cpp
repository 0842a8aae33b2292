// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "base/PosixFileOperations.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vorb {

namespace fs = std::filesystem;

namespace {

// Carries out file operations through POSIX calls, with plain file descriptors as handles.
// Functions returning int give 0 on success and otherwise the errno value, and those that open,
// read or write set their output arguments only on success. Calls that take a directory handle
// resolve relative names from that descriptor, so a sequence of them stays in one directory even
// if its path is changed meanwhile. A handle that was opened stays open until the caller gives it
// back through close, closeDirectory or release.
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
        // Saved before close, which may itself change errno.
        const int error = errno;
        ::close(fd);
        return error;
    }
    kind = kindOfMode(st.st_mode);
    handle = fd;
    return 0;
}

// A count smaller than the span is a valid result, and 0 for a non-empty span means the end of the
// file. A signal that arrives before any byte is read only repeats the call.
int PosixFileOperations::read(Handle handle, std::span<unsigned char> bytes, std::size_t& count) {
    ssize_t n = 0;
    do {
        n = ::read(handle, bytes.data(), bytes.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) return errno;
    count = static_cast<std::size_t>(n);
    return 0;
}

namespace {

int at(FileOperations::Handle directory) {
    return directory == FileOperations::kWorkingDirectory ? AT_FDCWD : directory;
}

} // namespace

// The effective user, the same identity that checkWritable asks about through AT_EACCESS.
unsigned PosixFileOperations::user() {
    return static_cast<unsigned>(::geteuid());
}

int PosixFileOperations::openDirectory(Handle from, const fs::path& directory, Handle& handle) {
    // Opened as the kernel opens any path, so its own care with links in
    // shared directories applies on the way.
    int fd = -1;
    do {
        // An empty path means the directory itself, since openat would fail with ENOENT on an
        // empty string.
        fd = ::openat(at(from), directory.empty() ? "." : directory.c_str(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    handle = fd;
    return 0;
}

int PosixFileOperations::closeDirectory(Handle directory) {
    return ::close(directory) == 0 ? 0 : errno;
}

int PosixFileOperations::lookAt(Handle directory, const fs::path& name, Entry& entry) {
    entry = {};
#ifdef STATX_TYPE
    struct statx st {};
    if (::statx(at(directory), name.c_str(), AT_SYMLINK_NOFOLLOW,
                STATX_TYPE | STATX_MODE | STATX_UID | STATX_INO, &st) != 0)
        return errno;
    const mode_t mode = st.stx_mode;
    entry.owner = st.stx_uid;
    // Major number in the upper 32 bits, minor in the lower: 8 and 1 give 0x800000001. The fstatat
    // branch stores st_dev as it is, so the numbers only serve for comparison within one build.
    entry.device = (std::uint64_t{st.stx_dev_major} << 32) | st.stx_dev_minor;
    entry.node = st.stx_ino;
#ifdef STATX_ATTR_MOUNT_ROOT
    // The mask tells whether the kernel reports this attribute at all; without it the entry is not
    // marked as a mount point.
    entry.mountPoint = (st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
                       (st.stx_attributes & STATX_ATTR_MOUNT_ROOT);
#endif
#else
    struct stat st {};
    if (::fstatat(at(directory), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    const mode_t mode = st.st_mode;
    entry.owner = st.st_uid;
    entry.device = static_cast<std::uint64_t>(st.st_dev);
    entry.node = static_cast<std::uint64_t>(st.st_ino);
#endif
    entry.link = S_ISLNK(mode);
    entry.kind = kindOfMode(mode);
    // A directory that everyone may write to and that has the sticky bit, such as one with mode
    // 1777.
    entry.shared = S_ISDIR(mode) && (mode & S_ISVTX) && (mode & S_IWOTH);
    return 0;
}

int PosixFileOperations::readLink(Handle directory, const fs::path& name, fs::path& next) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(at(directory), name.c_str(), target.data(), target.size());
        if (n < 0) return errno;
        // readlinkat cuts a long target without an error and adds no terminator, so only a result
        // shorter than the buffer is known to be whole. Exactly 256 bytes in the first round
        // counts as cut and is read again with 512.
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            next = target;
            return 0;
        }
        // The buffer doubles from 256 up to 131072; a target that fills even that ends the loop.
        if (target.size() > 65536) return ENAMETOOLONG;
        target.resize(target.size() * 2);
    }
}

int PosixFileOperations::checkWritable(Handle directory, const fs::path& name) {
    return ::faccessat(at(directory), name.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// Neither creates nor truncates: the file must exist, and its old bytes stay until written over. A
// link as the last part of the name fails with ELOOP.
int PosixFileOperations::openForWriting(Handle directory, const fs::path& name, Handle& handle) {
    int fd = -1;
    do {
        fd = ::openat(at(directory), name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    handle = fd;
    return 0;
}

int PosixFileOperations::openTemporary(Handle directory, const fs::path& temporary,
                                       const fs::path& replaced, Handle& handle) {
    // O_EXCL creates the file or fails, so nothing that already has the name,
    // a planted link included, is ever written through.
    const int fd = ::openat(at(directory), temporary.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return errno;
    struct stat st {};
    // A regular file being replaced passes its permissions on, past the umask: with umask 022 a
    // new file gets 0644, but one replacing a 0600 file gets 0600. A failed fchmod is ignored and
    // leaves the mode from creation.
    if (::fstatat(at(directory), replaced.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode))
        static_cast<void>(::fchmod(fd, st.st_mode & 07777));
    handle = fd;
    return 0;
}

// May write fewer bytes than given; the caller must go on from written with the rest.
int PosixFileOperations::write(Handle handle, std::string_view bytes, std::size_t& written) {
    ssize_t n = 0;
    do {
        n = ::write(handle, bytes.data(), bytes.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) return errno;
    written = static_cast<std::size_t>(n);
    return 0;
}

// Only starts the transfer to disk and promises nothing about durability, so errors are dropped;
// sync is the call that waits and reports.
void PosixFileOperations::startWriteback(Handle handle, std::uint64_t offset,
                                         std::uint64_t length) {
#if defined(__linux__) && defined(SYNC_FILE_RANGE_WRITE) // a hint Linux alone takes
    static_cast<void>(::sync_file_range(handle, static_cast<off_t>(offset),
                                        static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE));
#else
    static_cast<void>(handle), static_cast<void>(offset), static_cast<void>(length);
#endif
}

int PosixFileOperations::sync(Handle handle) {
    return ::fsync(handle) == 0 ? 0 : errno;
}

// Not repeated on EINTR, unlike read and write: Linux has freed the descriptor by then, and a
// second close could hit one another thread just opened.
int PosixFileOperations::close(Handle handle) {
    return ::close(handle) == 0 ? 0 : errno;
}

FileOperations::Handle PosixFileOperations::hold(Handle directory, const fs::path& name) {
    // Read only, through no link, not waiting on a pipe that took the name
    // meanwhile; anything but a regular file is let go at once.
    const int fd =
        ::openat(at(directory), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return kNotHeld;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kNotHeld;
    }
    // The open descriptor keeps the file's inode in existence even after its name is removed or
    // replaced, until release.
    return fd;
}

void PosixFileOperations::release(Handle held) {
    if (held != kNotHeld) ::close(held);
}

// Both names lie in the same directory, and an existing file under the new name is replaced in one
// step, so a reader finds either the old or the new one.
int PosixFileOperations::rename(Handle directory, const fs::path& from, const fs::path& to) {
    return ::renameat(at(directory), from.c_str(), at(directory), to.c_str()) == 0 ? 0 : errno;
}

int PosixFileOperations::syncDirectory(Handle directory) {
    return ::fsync(at(directory)) == 0 ? 0 : errno;
}

// With flags 0 this removes a name that is not a directory; a link is removed itself, not its
// target.
int PosixFileOperations::remove(Handle directory, const fs::path& name) {
    return ::unlinkat(at(directory), name.c_str(), 0) == 0 ? 0 : errno;
}

FileOperations& posixFileOperations() {
    // Built on the first call, which C++ makes safe between threads, and shared by all callers.
    static PosixFileOperations operations;
    return operations;
}

} // namespace vorb
