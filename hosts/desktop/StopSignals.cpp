// SPDX-License-Identifier: GPL-3.0-or-later
// The stop signals' handler and the thread that turns them into SDL_QUIT.
#include "hosts/desktop/StopSignals.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t gSignal = 0;
int gPipe[2] = {-1, -1};
std::thread* gWatcher = nullptr;

void onSignal(int number) {
    const int savedErrno = errno;
    if (gSignal != 0) {
        // Asked again while the shutdown runs: the default action, at once.
        ::signal(number, SIG_DFL);
        ::raise(number);
        return;
    }
    gSignal = number;
    const char byte = 1;
    if (gPipe[1] >= 0)
        (void)!::write(gPipe[1], &byte, 1);  // async-signal-safe; a full pipe already woke it
    errno = savedErrno;
}

void watch(int readEnd) {
    char byte = 0;
    for (;;) {
        const ssize_t n = ::read(readEnd, &byte, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;  // the write end closed: the program is ending
        // SDL_PushEvent is safe from any thread, and works before the video is up (the
        // headless loop reads the flag instead).
        if (SDL_WasInit(SDL_INIT_EVENTS)) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
}

}  // namespace

void StopSignals::install() {
    if (gWatcher)
        return;
    if (::pipe2(gPipe, O_CLOEXEC) != 0)
        gPipe[0] = gPipe[1] = -1;
    if (gPipe[1] >= 0)
        ::fcntl(gPipe[1], F_SETFL, O_NONBLOCK);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kSignals) ::sigaction(number, &action, nullptr);
    // SDL installs its own SIGINT/SIGTERM handlers only over the default ones; the hint
    // makes sure.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (gPipe[0] >= 0)
        gWatcher = new std::thread(watch, gPipe[0]);
}

int StopSignals::getSignal() {
    return gSignal;
}

void StopSignals::uninstall() {
    if (!gWatcher)
        return;
    const int writeEnd = gPipe[1];
    gPipe[1] = -1;  // before the close: a late signal must not write to a reused descriptor
    ::close(writeEnd);
    gWatcher->join();
    delete gWatcher;
    gWatcher = nullptr;
    ::close(gPipe[0]);
    gPipe[0] = -1;
}
