// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop window with each renderer shows the same title picture as the headless
// program draws, and auto picks software where the GPU's renderer would be a software
// rasteriser, remembering it for the next start. The window's contents are read back from
// the X server, so this is what a user sees, not the program's own copy of its frame.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/acceptance/DesktopProgram.h"
#include "tests/support/EngineFixture.h"

namespace {

using qtest::DesktopProgram;
using qtest::ownDirectory;

// How far two pictures of the same frame are apart: the mean absolute difference per channel
// and the share of pixels with a channel more than 32 levels off (filtering may differ).
struct Difference {
    bool comparable = false;
    double mean = 0;
    double farShare = 0;
};

Difference compare(const std::string& a, const std::string& b) {
    Difference d;
    SDL_Surface* rawA = IMG_Load(a.c_str());
    SDL_Surface* rawB = IMG_Load(b.c_str());
    SDL_Surface* pa = rawA ? SDL_ConvertSurfaceFormat(rawA, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_Surface* pb = rawB ? SDL_ConvertSurfaceFormat(rawB, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (pa && pb && pa->w == pb->w && pa->h == pb->h) {
        d.comparable = true;
        long long sum = 0, far = 0;
        for (int y = 0; y < pa->h; ++y) {
            const auto* ra = static_cast<const uint8_t*>(pa->pixels) + y * pa->pitch;
            const auto* rb = static_cast<const uint8_t*>(pb->pixels) + y * pb->pitch;
            for (int x = 0; x < pa->w; ++x) {
                int worst = 0;
                for (int c = 0; c < 3; ++c) {
                    const int diff = std::abs(int(ra[4 * x + c]) - int(rb[4 * x + c]));
                    sum += diff;
                    worst = std::max(worst, diff);
                }
                far += worst > 32 ? 1 : 0;
            }
        }
        const double pixels = double(pa->w) * pa->h;
        d.mean = double(sum) / (pixels * 3);
        d.farShare = double(far) / pixels;
    }
    for (SDL_Surface* s : {rawA, rawB, pa, pb}) SDL_FreeSurface(s);
    return d;
}

class DesktopRendererTest : public qtest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        quennet_ = ownDirectory() + "/quennet";
        const std::string missing = qtest::whyNotDrivable(quennet_);
        if (!missing.empty())
            GTEST_SKIP() << missing;
        if (!qtest::onPath("import"))
            GTEST_SKIP() << "import (imagemagick) is needed to read the window back";
    }

    // A folder of its own under the test's writable folder.
    std::string folder(const std::string& name) {
        const std::string dir = writableDir() + name + "/";
        EXPECT_EQ(mkdir(dir.c_str(), 0755), 0) << dir;
        return dir;
    }

    // The title as the headless program draws it.
    std::string headlessTitle() {
        const std::string dir = folder("headless");
        const std::string shot = dir + "title.png";
        const std::string command = "SDL_AUDIODRIVER=dummy '" + quennet_ +
                                    "' --headless --frames 60 --data-dir '" + dir +
                                    "' --screenshot '" + shot + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return shot;
    }

    // Runs the window with the arguments until the title has settled, reads the window
    // back into `shot` and returns the program's log.
    std::string showTitle(const std::vector<std::string>& args, const std::string& data,
                          const std::string& shot,
                          std::vector<std::pair<std::string, std::string>> environment = {}) {
        DesktopProgram program;
        DesktopProgram::Setup setup;
        setup.args = {"--verbose", "--data-dir", data};
        setup.args.insert(setup.args.end(), args.begin(), args.end());
        setup.environment = std::move(environment);
        // The program's own output goes beside the data folder, not into it.
        const std::string work = data + "run-" + std::to_string(++runs_) + "/";
        EXPECT_EQ(mkdir(work.c_str(), 0755), 0);
        EXPECT_TRUE(program.start(quennet_, setup, work)) << program.log();
        // Looked up once the title rests: a start that gives up the GPU makes its window
        // again, and the first one may still be found while it goes. Trying the GL driver
        // first can take long on a loaded machine: a bound, not a wait.
        EXPECT_TRUE(program.waitForNext("State: still MainMenu", 60)) << program.log();
        const std::string window = program.findWindow();
        EXPECT_FALSE(window.empty()) << program.log();
        int status = -1;
        program.onDisplay("import -window " + window + " '" + shot + "'", &status);
        EXPECT_EQ(status, 0) << "the window could not be read back";
        EXPECT_FALSE(program.hasExited()) << program.log();
        program.stop();
        return program.log();
    }

    std::string quennet_;
    int runs_ = 0;
};

struct Choice {
    const char* name;
    const char* logLine;  // what the program says it chose, "" when the machine decides
};

class EachRenderer : public DesktopRendererTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(EachRenderer, ShowsTheHeadlessTitlePicture) {
    const std::string expected = headlessTitle();
    const std::string data = folder(GetParam().name);
    const std::string shot = data + "window.png";
    const std::string log = showTitle({"--renderer", GetParam().name}, data, shot);
    if (*GetParam().logLine) {
        EXPECT_NE(log.find(GetParam().logLine), std::string::npos) << log;
    }
    EXPECT_NE(log.find("Renderer: "), std::string::npos) << "the choice is logged:\n" << log;

    const Difference d = compare(expected, shot);
    ASSERT_TRUE(d.comparable) << "the window is not the frame's size";
    EXPECT_LT(d.mean, 1.0) << GetParam().name;
    EXPECT_LT(d.farShare, 0.002) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Renderers, EachRenderer,
                         ::testing::Values(Choice{"auto", ""},
                                           Choice{"software", "Renderer: software (asked for)"},
                                           Choice{"gpu", "Renderer: gpu ("}),
                         [](const ::testing::TestParamInfo<Choice>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DesktopRendererTest, AutoRemembersASoftwareRasteriserAndSkipsItNextTime) {
#ifdef QUENNET_SANITIZED
    // In the sanitizer build the window made after the switch from GL cannot be read back
    // within 20 s (the plain build reads it at once); the switch itself is covered there.
    GTEST_SKIP() << "window read-back after the renderer switch hangs in the sanitizer build";
#endif
    // A render node where the X server's GL is Mesa's software rasteriser, as on a machine
    // whose GPU has no driver: the first start tries it and finds out.
    const std::string nodes = folder("dri");
    std::ofstream(nodes + "renderD128") << "";
    const std::vector<std::pair<std::string, std::string>> env = {{"QUENNET_RENDER_NODES", nodes}};
    const std::string data = folder("remember");
    const std::string first = showTitle({}, data, data + "first.png", env);
    if (first.find("Renderer: gpu (") != std::string::npos)
        GTEST_SKIP() << "this X server's GL is no software rasteriser:\n" << first;
    EXPECT_NE(first.find("Renderer: software (the GPU's driver is a software rasteriser)"),
              std::string::npos)
        << first;
    EXPECT_EQ(qtest::readText(data + "renderer.txt"), "software\n");

    const std::string second = showTitle({}, data, data + "second.png", env);
    EXPECT_NE(second.find("Renderer: software (the GPU's driver was a software rasteriser "
                          "before)"),
              std::string::npos)
        << second;
    const Difference d = compare(data + "first.png", data + "second.png");
    ASSERT_TRUE(d.comparable);
    EXPECT_EQ(d.mean, 0) << "both starts draw with the same software renderer";
}

}  // namespace
