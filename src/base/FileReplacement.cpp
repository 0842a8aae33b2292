// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "base/FileReplacement.h"

#include "base/FileFailure.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace vorb {
namespace {

namespace fs = std::filesystem;
using Handle = FileOperations::Handle;
using Entry = FileOperations::Entry;
using Kind = FileOperations::Kind;

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;
// The longest name most file systems allow.
constexpr std::size_t kLongestName = 255;

// An opened directory, closed when it goes out of scope unless handed on.
class Directory {
public:
    explicit Directory(FileOperations& files) : files_(files) {}
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    ~Directory() { reset(-1); }

    Handle handle() const { return handle_; }
    void reset(Handle handle) {
        if (handle_ != -1) files_.closeDirectory(handle_);
        handle_ = handle;
    }
    Handle release() { return std::exchange(handle_, -1); }

private:
    FileOperations& files_;
    Handle handle_ = -1;
};

void openDirectory(const fs::path& file, FileOperations& files, Handle from,
                   const fs::path& directory, Directory& into) {
    Handle handle{};
    if (const int error =
            files.openDirectory(from, directory.empty() ? fs::path(".") : directory, handle);
        error != 0)
        failOn(file, systemReason("cannot write", error));
    into.reset(handle);
}

Entry lookAtDirectory(const fs::path& file, FileOperations& files, Handle directory) {
    Entry entry;
    if (const int error = files.lookAt(directory, ".", entry); error != 0)
        failOn(file, systemReason("cannot write", error));
    return entry;
}

// A name that is no name of a file in its directory ("", ".", "..") stands for
// a directory.
fs::path nameOf(const fs::path& path) {
    const fs::path name = path.filename();
    return name.empty() ? fs::path(".") : name;
}

// Where `file` is: the directory that holds the file it leads to, and its
// name there. Links are followed one at a time, each read in the directory
// it was found in.
StagedReplacement::Staged locate(const fs::path& file, FileOperations& files,
                                 SpecialFiles special) {
    Directory directory(files);
    openDirectory(file, files, FileOperations::kWorkingDirectory, file.parent_path(), directory);
    StagedReplacement::Staged place;
    place.file = file;
    place.name = nameOf(file);
    for (int links = 0;; ++links) {
        Entry entry;
        if (const int error = files.lookAt(directory.handle(), place.name, entry); error != 0) {
            if (error != ENOENT) failOn(file, systemReason("cannot write", error));
            // A new file is made where the name is; a link that leads nowhere
            // is a mistake that a new file would only hide.
            if (links > 0)
                failOn(file, {"cannot follow link (" + std::string(std::strerror(ENOENT)) + ")",
                              "Link leads nowhere"});
            break;
        }
        if (!entry.link) {
            if (links > 0 && special == SpecialFiles::replaced && entry.kind != Kind::regular)
                failOn(file, {"is a link to what is not a regular file", "Not a regular file"});
            place.exists = true;
            place.entry = entry;
            break;
        }
        if (links == kMostLinks)
            failOn(file, {"cannot follow link (" + std::string(std::strerror(ELOOP)) + ")",
                          "Too many links"});
        // In a directory anyone may write, only its owner's links and the
        // link's owner's own are followed, as the kernel does for an open.
        const Entry holder = lookAtDirectory(file, files, directory.handle());
        if (holder.shared && entry.owner != files.user() && entry.owner != holder.owner)
            failOn(file,
                   systemReason("cannot follow another user's link in a shared directory", EACCES));
        fs::path next;
        if (const int error = files.readLink(directory.handle(), place.name, next); error != 0)
            failOn(file, systemReason("cannot follow link", error));
        Directory nextDirectory(files);
        openDirectory(file, files,
                      next.is_absolute() ? FileOperations::kWorkingDirectory : directory.handle(),
                      next.parent_path(), nextDirectory);
        directory.reset(nextDirectory.release());
        place.name = nameOf(next);
    }
    place.directory = directory.release();
    return place;
}

// Refuses a target that the rename could not replace. A rename never
// writes through what it replaces, so a file put in the target's place
// meanwhile (another save of the same file, the last of which wins) is no
// reason to stop.
void checkReplaceable(const StagedReplacement::Staged& s, FileOperations& files) {
    Entry now;
    const int error = files.lookAt(s.directory, s.name, now);
    if (error == ENOENT) return; // the rename makes it
    if (error != 0) failOn(s.file, systemReason("cannot replace", error));
    if (now.kind == Kind::directory && !now.link)
        failOn(s.file, {"is a directory", std::strerror(EISDIR)});
    if (now.mountPoint) failOn(s.file, systemReason("cannot replace", EBUSY));
    // In a sticky directory only the owner of the file or of the directory
    // may rename over it (or the system's own user).
    const Entry holder = lookAtDirectory(s.file, files, s.directory);
    const unsigned user = files.user();
    if (holder.shared && user != 0 && now.owner != user && holder.owner != user)
        failOn(s.file, systemReason("cannot replace", EPERM));
}

// Each thread draws from a generator of its own: files are staged from
// several threads at once.
std::string randomSuffix() {
    thread_local std::minstd_rand generator(static_cast<std::uint_fast32_t>(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 16) ^
        std::hash<std::thread::id>{}(std::this_thread::get_id())));
    static constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 6; ++i)
        suffix += alphabet[generator() % alphabet.size()];
    return suffix;
}

// A new file next to the target, under a name nothing else has: the
// target's name, cut short so that the suffix still fits in a name.
Handle openTemporary(const StagedReplacement::Staged& s, FileOperations& files,
                     fs::path& temporary) {
    const std::string suffix = ".tmp";
    const std::string name = s.name.string();
    const std::string start = name.substr(0, std::min(name.size(), kLongestName - 10));
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = start + suffix + randomSuffix();
        Handle handle{};
        const int error = files.openTemporary(s.directory, temporary, s.name, handle);
        if (error == 0) return handle;
        if (error != EEXIST && error != EINTR) failOn(s.file, systemReason("cannot write", error));
    }
    temporary.clear();
    failOn(s.file, "cannot find an unused temporary name");
}

void writeAll(const fs::path& file, OpenFile& out, FileOperations& files, std::string_view bytes) {
    while (!bytes.empty()) {
        std::size_t written = 0;
        const int error = files.write(out.handle(), bytes, written);
        if (error != 0) failOn(file, systemReason("cannot write", error));
        if (written == 0) failOn(file, "cannot write (nothing was written)");
        bytes.remove_prefix(std::min(written, bytes.size()));
    }
}

void closeWritten(const fs::path& file, OpenFile& out) {
    if (const int error = out.close(); error != 0)
        failOn(file, systemReason("cannot write", error));
}

// Hands the bytes on in pieces of at least kWrittenAtOnce (but the last), so
// that a file given in many small pieces takes few writes, and one given
// whole, one; a piece of kWrittenAsItIs or more is written as it comes, after
// what is pending, rather than copied on.
constexpr std::size_t kWrittenAtOnce = std::size_t{1} << 20;
constexpr std::size_t kWrittenAsItIs = std::size_t{1} << 16;

// Hands bytes on to `write` as writeInPieces describes, as they come.
class Pieces {
public:
    explicit Pieces(std::function<void(std::string_view)> write) : write_(std::move(write)) {}

    void take(std::string_view bytes) {
        if (bytes.size() >= kWrittenAsItIs) {
            flush();
            return write_(bytes);
        }
        pending_ += bytes;
        if (pending_.size() >= kWrittenAtOnce) flush();
    }
    void flush() {
        if (pending_.empty()) return;
        write_(pending_);
        pending_.clear();
    }

private:
    std::function<void(std::string_view)> write_;
    std::string pending_;
};

void writeInPieces(const ByteSource& source, const std::function<void(std::string_view)>& write) {
    Pieces pieces(write);
    source([&](std::string_view bytes) { pieces.take(bytes); });
    pieces.flush();
}

// Sends a staged file on to the disk as it grows, a window at a time, one
// window behind what is written, so that the sync before the rename waits
// only for the last of it rather than for the whole file. Sending on keeps
// the kernel nearly as busy as the copy itself, so it is done by a thread of
// its own, started with the first window: the writer only copies.
class Writeback {
public:
    Writeback(FileOperations& files, Handle handle) : files_(files), handle_(handle) {}
    Writeback(const Writeback&) = delete;
    Writeback& operator=(const Writeback&) = delete;
    // What is still to be sent on is left to the sync, or to nobody.
    ~Writeback() { stop(false); }

    // After bytes up to `written` are in the file.
    void reached(std::uint64_t written) {
        if (written < 2 * kWindow) return;
        const std::uint64_t upTo = (written / kWindow - 1) * kWindow;
        if (upTo <= asked_) return;
        asked_ = upTo;
        if (!thread_.joinable() && !inline_) {
            try {
                thread_ = std::thread([this] { sendOn(); });
            } catch (const std::system_error&) {
                inline_ = true; // no thread to be had: the writer sends it on
            }
        }
        if (inline_) {
            files_.startWriteback(handle_, sentOn_, upTo - sentOn_);
            sentOn_ = upTo;
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            target_ = upTo;
        }
        wake_.notify_one();
    }

    // Once every byte is written: waits until all asked for is sent on.
    void finish() { stop(true); }

    static constexpr std::uint64_t kWindow = std::uint64_t{8} << 20;

private:
    void stop(bool sendTheRest) {
        if (!thread_.joinable()) return;
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            if (!sendTheRest) target_ = sentOn_;
        }
        wake_.notify_one();
        thread_.join();
    }

    void sendOn() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return target_ > sentOn_ || stopping_; });
            if (target_ == sentOn_) return; // stopping, nothing left
            const std::uint64_t from = sentOn_, upTo = target_;
            sentOn_ = upTo;
            lock.unlock();
            files_.startWriteback(handle_, from, upTo - from);
            lock.lock();
        }
    }

    FileOperations& files_;
    Handle handle_;
    std::uint64_t asked_ = 0; // the writer's
    bool inline_ = false;     // the writer's
    std::mutex mutex_;
    std::condition_variable wake_;
    std::uint64_t target_ = 0, sentOn_ = 0; // under the mutex; the writer's alone when inline
    bool stopping_ = false;
    std::thread thread_;
};

// A staged file's temporary, written as its bytes come, then made durable
// and closed by finish().
class Temporary {
public:
    Temporary(StagedReplacement::Staged& s, FileOperations& files)
        : file_(s.file), files_(files), out_(files, openTemporary(s, files, s.temporary)),
          writeback_(files, out_.handle()), pieces_([this](std::string_view bytes) {
              writeAll(file_, out_, files_, bytes);
              writeback_.reached(written_ += bytes.size());
          }) {}

    void take(std::string_view bytes) { pieces_.take(bytes); }
    void finish() {
        pieces_.flush();
        writeback_.finish();
        if (const int error = files_.sync(out_.handle()); error != 0)
            failOn(file_, systemReason("cannot write", error));
        closeWritten(file_, out_);
    }

private:
    fs::path file_;
    FileOperations& files_;
    OpenFile out_;
    Writeback writeback_;
    std::uint64_t written_ = 0;
    Pieces pieces_;
};

// A device or a pipe takes the bytes as they come.
void writeAsItIs(const StagedReplacement::Staged& s, FileOperations& files) {
    Handle handle{};
    if (const int error = files.openForWriting(s.directory, s.name, handle); error != 0)
        failOn(s.file, systemReason("cannot write", error));
    OpenFile out(files, handle);
    writeInPieces(s.source, [&](std::string_view bytes) { writeAll(s.file, out, files, bytes); });
    closeWritten(s.file, out);
}

// Whether two names are one file, which only one output could be left in;
// a device or a pipe takes one after the other.
bool sameTarget(const StagedReplacement::Staged& a, const StagedReplacement::Staged& b,
                FileOperations& files) {
    if (a.exists && b.exists && a.entry.kind == Kind::other) return false;
    if (a.exists && b.exists)
        return a.entry.device == b.entry.device && a.entry.node == b.entry.node;
    if (a.name != b.name) return false;
    Entry da, db;
    return files.lookAt(a.directory, ".", da) == 0 && files.lookAt(b.directory, ".", db) == 0 &&
           da.device == db.device && da.node == db.node;
}

// Checks the file just staged (the last) against the others and for what
// can replace it; false when it is a device or a pipe written as it is.
bool admit(std::vector<StagedReplacement::Staged>& staged, FileOperations& files,
           SpecialFiles special) {
    StagedReplacement::Staged& s = staged.back();
    const fs::path& file = s.file;
    for (std::size_t i = 0; i + 1 < staged.size(); ++i)
        if (sameTarget(staged[i], s, files))
            failOn(file, "is the same file as " + staged[i].file.string());
    if (s.exists && s.entry.kind == Kind::directory)
        failOn(file, {"is a directory", std::strerror(EISDIR)});
    if (s.exists && s.entry.kind == Kind::other && special == SpecialFiles::writtenAsTheyAre)
        return false;
    checkReplaceable(s, files);
    // The file is replaced by a rename, which needs only the directory to be
    // writable; a file the user may not write must still be refused.
    if (s.exists)
        if (const int error = files.checkWritable(s.directory, s.name);
            error != 0 && error != ENOENT)
            failOn(file, systemReason("cannot write", error));
    return true;
}

} // namespace

StagedReplacement::~StagedReplacement() {
    for (const Staged& s : staged_) {
        if (!s.temporary.empty()) files_.remove(s.directory, s.temporary);
        files_.closeDirectory(s.directory);
    }
}

void StagedReplacement::stage(const fs::path& file, std::string_view bytes) {
    stage(file, [bytes](const ByteSink& sink) { sink(bytes); });
}

void StagedReplacement::stage(const fs::path& file, ByteSource source) {
    const std::size_t before = staged_.size();
    staged_.push_back(locate(file, files_, special_)); // its directory closed by the destructor
    try {
        Staged& s = staged_.back();
        s.source = std::move(source);
        if (!admit(staged_, files_, special_)) return;
        Temporary out(s, files_);
        s.source([&](std::string_view bytes) { out.take(bytes); });
        out.finish();
    } catch (...) {
        unstage(before);
        throw;
    }
}

void StagedReplacement::stageTogether(const std::vector<fs::path>& files, JointSource source) {
    const auto joint = std::make_shared<const JointSource>(std::move(source));
    const auto unused = [](std::string_view) {};
    const std::size_t before = staged_.size();
    try {
        std::vector<std::size_t> written; // those with a temporary, of the files
        for (std::size_t count = 0; count < files.size(); ++count) {
            staged_.push_back(locate(files[count], files_, special_));
            // Its own run, for a device or a pipe, the others' bytes let go.
            staged_.back().source = [joint, count, all = files.size(),
                                     unused](const ByteSink& sink) {
                std::vector<ByteSink> sinks(all, unused);
                sinks[count] = sink;
                (*joint)(sinks);
            };
            if (admit(staged_, files_, special_)) written.push_back(count);
        }
        if (written.empty()) return;
        const std::size_t first = before;
        std::vector<std::unique_ptr<Temporary>> temporaries;
        std::vector<ByteSink> sinks(files.size(), unused);
        for (const std::size_t i : written) {
            Temporary& out =
                *temporaries.emplace_back(std::make_unique<Temporary>(staged_[first + i], files_));
            sinks[i] = [&out](std::string_view bytes) { out.take(bytes); };
        }
        (*joint)(sinks);
        for (const std::unique_ptr<Temporary>& out : temporaries)
            out->finish();
    } catch (...) {
        unstage(before);
        throw;
    }
}

void StagedReplacement::unstage(std::size_t keep) {
    while (staged_.size() > keep) {
        const Staged& s = staged_.back();
        if (!s.temporary.empty()) files_.remove(s.directory, s.temporary);
        files_.closeDirectory(s.directory);
        staged_.pop_back();
    }
}

namespace {

// The old files of a commit, held over their renames and let go of side by
// side once it is done (or has failed), so that they are freed at once
// rather than one rename after another.
class HeldFiles {
public:
    explicit HeldFiles(FileOperations& files) : files_(files) {}
    HeldFiles(const HeldFiles&) = delete;
    HeldFiles& operator=(const HeldFiles&) = delete;
    ~HeldFiles() {
        std::vector<std::thread> releases;
        for (std::size_t i = 1; i < held_.size(); ++i) {
            try {
                releases.emplace_back([this, i] { files_.release(held_[i]); });
            } catch (const std::system_error&) {
                files_.release(held_[i]); // no thread to be had
            }
        }
        if (!held_.empty()) files_.release(held_[0]);
        for (std::thread& t : releases)
            t.join();
    }

    void hold(const StagedReplacement::Staged& s) {
        if (!s.exists || s.entry.kind != Kind::regular) return;
        if (const Handle h = files_.hold(s.directory, s.name); h != FileOperations::kNotHeld)
            held_.push_back(h);
    }

private:
    FileOperations& files_;
    std::vector<Handle> held_;
};

} // namespace

void StagedReplacement::commit() {
    HeldFiles old(files_);
    for (const Staged& s : staged_) {
        if (s.temporary.empty()) continue;
        checkReplaceable(s, files_);
        Entry temporary;
        if (const int error = files_.lookAt(s.directory, s.temporary, temporary); error != 0)
            failOn(s.file, systemReason("cannot replace", error));
    }
    for (Staged& s : staged_) {
        if (s.temporary.empty()) {
            writeAsItIs(s, files_);
            continue;
        }
        old.hold(s);
        if (const int error = files_.rename(s.directory, s.temporary, s.name); error != 0)
            failOn(s.file, systemReason("cannot replace", error));
        s.temporary.clear();
        // Makes the rename itself durable; a failure here loses nothing
        // already written, so it is not reported.
        static_cast<void>(files_.syncDirectory(s.directory));
    }
}

void replaceFile(const fs::path& file, std::string_view bytes, FileOperations& files) {
    StagedReplacement replacement(files);
    replacement.stage(file, bytes);
    replacement.commit();
}

} // namespace vorb
