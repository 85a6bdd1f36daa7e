// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's command line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/render/Renderer.h"

struct Options {
    int width = 1024;
    int height = 768;
    bool fullscreen = false;
    bool headless = false;
    int frames = 60;
    std::string screenshot;
    // Where the frames run, the frames drawn and the window share drawn are written ten times
    // a second (for measuring scripts); "" writes nothing.
    std::string frameStats;
    std::string dataDir;
    std::string assets;
    std::string language;  // a code of the game's languages; "" chooses from the system
    bool seeded = false;
    uint32_t seed = 0;
    bool autoplay = false;
    int rounds = 0;  // with autoplay: stop after this many finished rounds (0: no limit)
    bool help = false;
    bool verbose = false;  // every log line on the terminal too, not only in the log file
    // Logs when the first frame was presented and quits (start-up measurements).
    bool quitAfterFirstFrame = false;
    // One-switch play for this run, over what the grown-up settings say.
    bool scan = false;        // the focus moves on by itself
    int scanIntervalMs = 0;   // 0: the grown-up settings' interval
    bool scanGroups = false;  // group scanning
    // Draws and presents every frame at a steady 60 Hz, as before frames were drawn only on
    // change (for measuring the two against each other).
    bool alwaysDraw = false;
    engine::RendererChoice renderer = engine::RendererChoice::Auto;
};

void printUsage(FILE* out);
// false (with a message on stderr) on anything it does not understand.
bool parseOptions(int argc, char** argv, Options& options);
