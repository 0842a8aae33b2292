// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "base/ExitStatus.h"

#include "base/CommandLineHelp.h"

#include <csignal>
#include <exception>
#include <new>

namespace vorb {

int reportFailure(std::string_view program, std::ostream& err) noexcept {
    std::string why;
    int status = kExitFailure;
    try {
        throw;
    } catch (const BadInput& e) {
        why = e.what();
        status = kExitBadInput;
    } catch (const std::bad_alloc&) {
        why = "out of memory";
    } catch (const std::exception& e) {
        why = e.what();
    } catch (...) {
        why = "failed for an unknown reason";
    }
    try {
        err << program << ": " << oneLine(why) << "\n" << std::flush;
    } catch (...) {
        // Standard error is the last place to say anything; the status still tells.
    }
    return status;
}

void ignoreFileSizeSignal() noexcept {
#ifdef SIGXFSZ
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
#endif
}

} // namespace vorb
