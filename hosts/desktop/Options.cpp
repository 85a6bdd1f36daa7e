// Parsing of the desktop program's options.
#include "hosts/desktop/Options.h"

#include <cstdlib>

namespace {

bool parseUnsigned(const char* text, unsigned long& value) {
    char* end = nullptr;
    value = std::strtoul(text, &end, 10);
    return end != text && *end == '\0' && text[0] != '-';
}

}  // namespace

void printUsage(FILE* out) {
    std::fprintf(out,
                 "usage: quennet [--size WxH] [--fullscreen] [--data-dir DIR] [--assets DIR]\n"
                 "               [--seed N] [--headless [--frames N] [--screenshot FILE]]\n"
                 "               [--autoplay [--rounds N]] [--verbose]\n"
                 "  --autoplay plays rounds by itself, at a child's pace (demos, soak runs).\n"
                 "  Escape or closing the window quits; F11 switches fullscreen; F12 saves a\n"
                 "  screenshot to the data dir.\n"
                 "  The log is quennet.log in the data dir; --verbose also prints it here.\n"
                 "  --quit-after-first-frame logs when the first frame was shown, then quits.\n");
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        unsigned long number = 0;
        if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--quit-after-first-frame") {
            options.quitAfterFirstFrame = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--rounds" && hasValue) {
            if (!parseUnsigned(argv[++i], number) || number > 1'000'000) {
                std::fprintf(stderr, "quennet: --rounds wants a whole number\n");
                return false;
            }
            options.rounds = int(number);
        } else if (arg == "--size" && hasValue) {
            int w = 0, h = 0;
            char tail = 0;
            if (std::sscanf(argv[++i], "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0 ||
                w > 16384 || h > 16384) {
                std::fprintf(stderr, "quennet: --size wants WxH, such as 1024x768\n");
                return false;
            }
            options.width = w;
            options.height = h;
        } else if (arg == "--frames" && hasValue) {
            if (!parseUnsigned(argv[++i], number) || number > 10'000'000) {
                std::fprintf(stderr, "quennet: --frames wants a whole number\n");
                return false;
            }
            options.frames = int(number);
        } else if (arg == "--seed" && hasValue) {
            if (!parseUnsigned(argv[++i], number) || number > 0xffffffffUL) {
                std::fprintf(stderr, "quennet: --seed wants a number from 0 to 4294967295\n");
                return false;
            }
            options.seeded = true;
            options.seed = uint32_t(number);
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else if (arg == "--data-dir" && hasValue) {
            options.dataDir = argv[++i];
        } else if (arg == "--assets" && hasValue) {
            options.assets = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else {
            std::fprintf(stderr, "quennet: unknown or incomplete option %s\n", arg.c_str());
            return false;
        }
    }
    return true;
}
