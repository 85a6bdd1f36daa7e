// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM, SIGINT and SIGHUP (a logout, a closed terminal, a kill) end the program the same
// way as closing its window: the loop ends and the shutdown runs (pending stars written,
// settings flushed, database closed), instead of the process vanishing mid-round.
// The handler only records the signal and writes one byte to a pipe; a small thread reading
// the pipe posts SDL_QUIT, so a loop asleep waiting for input wakes at once.
#pragma once

class StopSignals {
  public:
    // Installs the handlers (before SDL_Init, so SDL keeps its hands off them). Once.
    static void install();
    // The signal that asked the program to stop, 0 while none has.
    static int getSignal();
    static bool isStopRequested() { return getSignal() != 0; }
    // Lets the thread go at the end of main (it holds nothing).
    static void uninstall();
};
