// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/QuitSignals.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>

namespace vorb {

namespace {

sigset_t quitSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

} // namespace

void blockQuitSignals() {
    const sigset_t set = quitSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

QuitSignalWatcher::QuitSignalWatcher() : thread_([this] { watch(); }) {}

QuitSignalWatcher::~QuitSignalWatcher() {
    stopping_ = true;
    // Wakes the watcher's sigwait; the signal is blocked everywhere, so it
    // reaches nothing else.
    pthread_kill(thread_.native_handle(), SIGTERM);
    thread_.join();
}

void QuitSignalWatcher::watch() {
    const sigset_t set = quitSignals();
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) continue;
        if (stopping_) return;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

} // namespace vorb
