#include "core/SavedInputs.h"

#include "base/RuntimeFailure.h"
#include "base/SavedRecord.h"
#include "base/UniqueFd.h"
#include "core/NumberText.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vorb {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const fs::path& file, const std::string& reason) {
    throw RuntimeFailure(file.string() + ": " + reason);
}

std::string systemReason(const std::string& what, int error) {
    return what + " (" + std::strerror(error) + ")";
}

// ---------------------------------------------------------------- writing

std::string recordText(const fs::path& file, const Inputs& inputs) {
    const std::array values{inputs.fo, inputs.fx, inputs.R1, inputs.R2, inputs.Q1};
    std::string record;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!std::isfinite(values[i]))
            fail(file, "value " + std::to_string(i + 1) + " is not a finite number");
        if (i > 0) record += ',';
        record += numberText(values[i]);
    }
    return record + "\r\n";
}

// A link named like the file is kept as a link; the file it leads to is
// replaced, as an ordinary overwrite would do.
fs::path followLinks(const fs::path& file) {
    fs::path target = file;
    std::error_code error;
    for (int hops = 0; fs::is_symlink(fs::symlink_status(target, error)); ++hops) {
        if (hops == 40) fail(file, "too many levels of symbolic links");
        const fs::path next = fs::read_symlink(target, error);
        if (error) fail(file, systemReason("cannot follow link", error.value()));
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

std::string randomSuffix() {
    static std::minstd_rand generator(static_cast<std::uint_fast32_t>(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 16)));
    static constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 6; ++i)
        suffix += alphabet[generator() % alphabet.size()];
    return suffix;
}

// A new file next to the target. O_EXCL creates it or fails, so nothing that
// already has the name, a planted link included, is ever written through.
UniqueFd createTemporary(const fs::path& file, const fs::path& target, fs::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target;
        temporary += ".tmp" + randomSuffix();
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return UniqueFd(fd);
        if (errno != EEXIST && errno != EINTR)
            fail(file, systemReason("cannot create " + temporary.string(), errno));
    }
    fail(file, "cannot find an unused temporary name");
}

// Removes the temporary file unless it has been renamed into place.
class RemoveUnlessKept {
public:
    explicit RemoveUnlessKept(const fs::path& path) : path_(path) {}
    RemoveUnlessKept(const RemoveUnlessKept&) = delete;
    RemoveUnlessKept& operator=(const RemoveUnlessKept&) = delete;
    ~RemoveUnlessKept() {
        if (!kept_) ::unlink(path_.c_str());
    }
    void keep() { kept_ = true; }

private:
    const fs::path& path_;
    bool kept_ = false;
};

void writeAll(const fs::path& file, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(file, systemReason("cannot write", errno));
        if (n == 0) fail(file, "cannot write (nothing was written)");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// The replacement keeps the permissions of the file it replaces.
void keepPermissions(int fd, const fs::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        static_cast<void>(::fchmod(fd, st.st_mode & 07777));
}

// Makes the rename itself durable; a failure here loses nothing already
// written, so it is not reported.
void syncDirectory(const fs::path& target) {
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    static_cast<void>(::fsync(fd));
    ::close(fd);
}

} // namespace

void loadInputs(const fs::path& file, Inputs& inputs) {
    const std::array<float, kSavedValues> v = readSavedRecord(file);
    inputs = Inputs{.fo = v[0], .fx = v[1], .R1 = v[2], .R2 = v[3], .Q1 = v[4]};
}

void saveInputs(const fs::path& file, const Inputs& inputs) {
    const std::string record = recordText(file, inputs);
    const fs::path target = followLinks(file);
    // The file is replaced by a rename, which needs only the directory to be
    // writable; a file the user may not write must still refuse the save.
    if (::access(target.c_str(), W_OK) != 0 && errno != ENOENT)
        fail(file, systemReason("cannot write", errno));
    fs::path temporary;
    UniqueFd fd = createTemporary(file, target, temporary);
    RemoveUnlessKept cleanup(temporary);
    keepPermissions(fd.get(), target);
    writeAll(file, fd.get(), record);
    if (::fsync(fd.get()) != 0) fail(file, systemReason("cannot write", errno));
    if (::close(fd.release()) != 0) fail(file, systemReason("cannot write", errno));
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        fail(file, systemReason("cannot replace", errno));
    cleanup.keep();
    syncDirectory(target);
}

} // namespace vorb
