// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing of the desktop program's options.
#include "hosts/desktop/Options.h"

#include <cstdlib>
#include <cstring>

namespace {

// The value of an option that needs one: the next argument, unless there is none or it is
// itself an option ("--screenshot --frames 5" must not write a file named "--frames").
const char* valueOf(int argc, char** argv, int& i) {
    // The bound is tested first, so argv[i + 1] is read only when it exists. An empty argument
    // counts as missing, while a single dash passes: "-5" is returned as a value and left for
    // parseUnsigned to refuse.
    if (i + 1 >= argc || argv[i + 1][0] == '\0' || std::strncmp(argv[i + 1], "--", 2) == 0)
        return nullptr;
    // Moves the caller's loop index too, so parseOptions does not read the value again as an
    // option.
    return argv[++i];
}

// The whole text has to be a number: "12x" stops at x and an empty text converts nothing, so both
// fail. strtoul would take "-5" and wrap it to a huge value, hence the test for a leading minus.
// Too many digits give ULONG_MAX with no error here, so callers need their own upper limit; value
// is written even on failure.
bool parseUnsigned(const char* text, unsigned long& value) {
    char* end = nullptr;
    value = std::strtoul(text, &end, 10);
    return end != text && *end == '\0' && text[0] != '-';
}

}  // namespace

// The text is kept by hand: a new option needs its branch in parseOptions, a place in kWithValue
// if it takes a value, and a line here. The stream is the caller's choice.
void printUsage(FILE* out) {
    std::fprintf(out,
                 "usage: quennet [--size WxH] [--fullscreen] [--data-dir DIR] [--assets DIR]\n"
                 "               [--seed N] [--headless [--frames N] [--screenshot FILE]]\n"
                 "               [--autoplay [--rounds N]] [--verbose]\n"
                 "               [--scan [--scan-interval MS] [--scan-groups]]\n"
                 "               [--renderer auto|software|gpu] [--always-draw]\n"
                 "               [--frame-stats FILE]\n"
                 "               [--language CODE]\n"
                 "  --autoplay plays rounds by itself, at a child's pace (demos, soak runs).\n"
                 "  Arrows, Tab, Enter/Space and Escape/Backspace play without a mouse; so does\n"
                 "  a game controller. --scan moves the focus by itself every 1.5 s (or MS) and\n"
                 "  Space, Enter or any controller button is the switch; --scan-groups steps\n"
                 "  between groups first. The title's Grown-ups button (behind the grown-up\n"
                 "  gate) keeps these settings for the next start.\n"
                 "  Escape held for 2 s (or pressed twice) on the title screen, or closing the\n"
                 "  window, quits; F11 switches\n"
                 "  fullscreen; F12 saves a screenshot to the pictures folder\n"
                 "  (XDG_PICTURES_DIR), else the home folder.\n"
                 "  The log is quennet.log in the data dir; --verbose also prints it here.\n"
                 "  --quit-after-first-frame logs when the first frame was shown, then quits.\n"
                 "  --renderer: auto (the default) draws on the GPU where there is one, else in\n"
                 "  software; --always-draw draws every frame even when nothing changed.\n"
                 "  --frame-stats FILE writes frames run, frames drawn and the sum of the\n"
                 "  shares of the window drawn to FILE ten times a second.\n"
                 "  --language: en es fr de pt-BR it nl pl tr hi ar zh-Hans; without it, the\n"
                 "  choice made in the settings, else LANGUAGE/LC_ALL/LC_MESSAGES/LANG.\n");
}

// Works from left to right and writes into options as it goes, so a repeated option keeps its last
// value and a false return can leave earlier options already set. Every false comes after a
// message on stderr.
bool parseOptions(int argc, char** argv, Options& options) {
    // Being listed here is what gives the branches below a value that is not null; an option that
    // reads value but is missing from this list would work on a null pointer.
    static const char* const kWithValue[] = {
        "--rounds", "--size",          "--frames",   "--seed",        "--screenshot", "--data-dir",
        "--assets", "--scan-interval", "--renderer", "--frame-stats", "--language"};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = nullptr;
        for (const char* name : kWithValue) {
            if (arg != name)
                continue;
            // The names are all different, so this runs at most once per argument. arg is a copy,
            // so the message below still names the option.
            value = valueOf(argc, argv, i);
            if (!value) {
                std::fprintf(stderr, "quennet: %s needs a value\n", arg.c_str());
                return false;
            }
        }
        unsigned long number = 0;
        if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--quit-after-first-frame") {
            options.quitAfterFirstFrame = true;
        } else if (arg == "--scan") {
            options.scan = true;
        } else if (arg == "--scan-groups") {
            options.scanGroups = true;
        } else if (arg == "--scan-interval") {
            // The order matters: number is compared only after the parse succeeded. Both ends are
            // allowed, so 200 and 60000 pass and 199 does not.
            if (!parseUnsigned(value, number) || number < 200 || number > 60'000) {
                std::fprintf(stderr, "quennet: --scan-interval wants milliseconds, 200 to 60000\n");
                return false;
            }
            options.scanIntervalMs = int(number);
        } else if (arg == "--always-draw") {
            options.alwaysDraw = true;
        } else if (arg == "--renderer") {
            // As a std::string, == compares the characters; on the raw pointer it would compare
            // addresses.
            const std::string name = value;
            if (name == "auto") {
                options.renderer = engine::RendererChoice::Auto;
            } else if (name == "software") {
                options.renderer = engine::RendererChoice::Software;
            } else if (name == "gpu") {
                options.renderer = engine::RendererChoice::Gpu;
            } else {
                std::fprintf(stderr, "quennet: --renderer wants auto, software or gpu\n");
                return false;
            }
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--rounds") {
            // Zero is accepted. The upper limit keeps the cast to int below in range and also
            // catches an overflowing number.
            if (!parseUnsigned(value, number) || number > 1'000'000) {
                std::fprintf(stderr, "quennet: --rounds wants a whole number\n");
                return false;
            }
            options.rounds = int(number);
        } else if (arg == "--size") {
            int w = 0, h = 0;
            char tail = 0;
            // The %c is there to catch leftovers: "1024x768" fills two fields and passes,
            // "1024x768px" fills three and "1024" only one, so both are refused.
            if (std::sscanf(value, "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0 ||
                w > 16384 || h > 16384) {
                std::fprintf(stderr, "quennet: --size wants WxH, such as 1024x768\n");
                return false;
            }
            options.width = w;
            options.height = h;
        } else if (arg == "--frames") {
            if (!parseUnsigned(value, number) || number > 10'000'000) {
                std::fprintf(stderr, "quennet: --frames wants a whole number\n");
                return false;
            }
            options.frames = int(number);
        } else if (arg == "--seed") {
            if (!parseUnsigned(value, number) || number > 0xffffffffUL) {
                std::fprintf(stderr, "quennet: --seed wants a number from 0 to 4294967295\n");
                return false;
            }
            // Kept apart from the number so that --seed 0 can be told from no seed at all.
            options.seeded = true;
            options.seed = uint32_t(number);
        } else if (arg == "--screenshot") {
            options.screenshot = value;
        } else if (arg == "--frame-stats") {
            options.frameStats = value;
        } else if (arg == "--data-dir") {
            options.dataDir = value;
        } else if (arg == "--assets") {
            options.assets = value;
        } else if (arg == "--language") {
            // Any code is stored as given; this parser does not check it against the list in the
            // usage text.
            options.language = value;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later on the line still makes the call
            // return false.
            options.help = true;
        } else {
            // Plain words end up here too: in "--verbose yes" the flag takes no value, so "yes" is
            // reported as an unknown option.
            std::fprintf(stderr, "quennet: unknown option %s\n", arg.c_str());
            return false;
        }
    }
    return true;
}
