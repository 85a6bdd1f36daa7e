// SPDX-License-Identifier: GPL-3.0-or-later
// The window renderer's choice: software where the GPU's renderer would be software anyway.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/render/sdl/RendererPicker.h"
#include "tests/support/EngineFixture.h"

using engine::RendererChoice;
using engine::sdl::RendererPicker;
using Plan = RendererPicker::Plan;

namespace {

// Puts three kinds of question to RendererPicker without opening a window. The plan cases run as a
// table through PlanTest, pairing a choice and two machine facts with the expected plan. The name
// test sorts GL renderer strings into software and hardware. The file tests build a small folder
// or note under the fixture's writable folder and ask again after each change, so the order of
// steps within them matters.
struct PlanCase {
    const char* name;
    RendererChoice asked;
    bool renderNode;
    bool remembered;
    Plan plan;
};

class PlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanTest, PlansWhatTheChoiceAndTheMachineCallFor) {
    const PlanCase& c = GetParam();
    EXPECT_EQ(RendererPicker::plan(c.asked, c.renderNode, c.remembered), c.plan);
}

// Auto is the choice that looks at the two flags: without a render node it plans Software, and
// with one a remembered result turns the GPU attempt into Software as well. An explicit Gpu stands
// even with no node or with software remembered.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanTest,
    ::testing::Values(
        PlanCase{"autoWithoutGpu", RendererChoice::Auto, false, false, Plan::Software},
        PlanCase{"autoWithGpu", RendererChoice::Auto, true, false,
                 Plan::GpuUnlessSoftwareRasteriser},
        PlanCase{"autoRemembered", RendererChoice::Auto, true, true, Plan::Software},
        PlanCase{"softwareAsked", RendererChoice::Software, true, false, Plan::Software},
        PlanCase{"gpuAskedWithout", RendererChoice::Gpu, false, false, Plan::Gpu},
        PlanCase{"gpuAskedRemembered", RendererChoice::Gpu, true, true, Plan::Gpu}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return info.param.name; });

TEST(RendererPickerTest, KnowsTheSoftwareRasterisersByTheirGlNames) {
    // The last name is in capitals, so matching must ignore case.
    for (const char* software : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe",
                                 "Google SwiftShader", "SwiftShader Device (Subzero)", "LLVMPIPE"})
        EXPECT_TRUE(RendererPicker::isSoftwareRasteriser(software)) << software;
    // The AMD name contains "LLVM 15.0.6", so a match on "LLVM" alone would wrongly catch real
    // hardware. An empty name counts as not software.
    for (const char* gpu : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)",
                            "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)",
                            "NVIDIA GeForce GTX 1050/PCIe/SSE2", "Mali-G52", ""})
        EXPECT_FALSE(RendererPicker::isSoftwareRasteriser(gpu)) << gpu;
}

class RendererPickerFiles : public qtest::EngineFixture {};

TEST_F(RendererPickerFiles, FindsARenderNodeOnlyWhereOneIs) {
    const std::string dri = writableDir() + "dri";
    EXPECT_FALSE(RendererPicker::hasRenderNode(dri)) << "no folder";
    ASSERT_EQ(mkdir(dri.c_str(), 0755), 0);
    std::ofstream(dri + "/card0") << "";
    EXPECT_FALSE(RendererPicker::hasRenderNode(dri)) << "a card node is no render node";
    std::ofstream(dri + "/renderD128") << "";
    EXPECT_TRUE(RendererPicker::hasRenderNode(dri));
}

TEST_F(RendererPickerFiles, RemembersSoftwareOnlyFromItsOwnFile) {
    const std::string path = writableDir() + "renderer.txt";
    EXPECT_FALSE(RendererPicker::remembersSoftware(path)) << "nothing written yet";
    EXPECT_FALSE(RendererPicker::remembersSoftware("")) << "no path: remembers nothing";
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next line reads it. Opening it again below truncates, so "software" replaces "gpu".
    std::ofstream(path) << "gpu\n";
    EXPECT_FALSE(RendererPicker::remembersSoftware(path));
    std::ofstream(path) << "software\n";
    EXPECT_TRUE(RendererPicker::remembersSoftware(path));
    const std::string link = writableDir() + "linked.txt";
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    // The link's target does say "software" and was accepted a moment ago, so only the link itself
    // can make this false.
    EXPECT_FALSE(RendererPicker::remembersSoftware(link)) << "a symlink in its place is not it";
}

}  // namespace
