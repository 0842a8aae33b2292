/*
 * Renders a plot in memory first and only then touches the disk, so a failed rendering leaves no
 * trace there. The name's ending settles the format before anything is drawn. The bytes go into a
 * temporary that takes the target's name once writing, mode, sync and close have all succeeded;
 * otherwise it is removed and the reason thrown.
 */
#include "tools/plot/PlotFile.h"

#include "tools/plot/CairoRenderer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace vorb::plot {

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& why) {
    throw std::runtime_error("cannot write " + file.string() + ": " + why);
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal before any byte was written is no failure; a short write just continues from
        // `done`.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

void replaceFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    // The temporary sits in the target's own directory because rename cannot cross file systems.
    std::string name = ".";
    name += file.filename().string();
    name += ".XXXXXX";
    std::string temp = (dir / name).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) fail(file, std::strerror(errno));
    // mkstemp creates the file readable by its owner only, hence the mode change.
    bool ok = writeAll(fd, bytes) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // Saved now, since close and unlink may overwrite errno.
    int error = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), file.c_str()) == 0) return;
    if (ok) error = errno;
    ::unlink(temp.c_str());
    fail(file, std::strerror(error));
}

void writePlotFile(const Plot& plot, const std::filesystem::path& file) {
    auto format = formatOfName(file);
    if (!format) fail(file, "the name must end in .png, .svg or .pdf");
    replaceFile(file, renderPlot(plot, *format));
}

} // namespace vorb::plot
