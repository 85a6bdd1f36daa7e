// SPDX-License-Identifier: GPL-3.0-or-later
// The side file of pending stars: what it reads, and two copies of the game on one folder
// that each rewrite it.
#include "game/store/PendingStars.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

using Claims = std::map<std::pair<int, int>, int>;

class PendingStarsTest : public qtest::EngineFixture {
  protected:
    void TearDown() override {
        PendingStars::shared().reset();
        EngineFixture::TearDown();
    }
    std::string sideFile() const { return writableDir() + PendingStars::kFileName; }
    void writeSideFile(const std::string& content) const {
        std::ofstream(sideFile(), std::ios::binary) << content;
    }
    // The claims as a fresh process would read them from the file.
    static Claims fromFile() {
        PendingStars::shared().reset();
        Claims out;
        for (const PendingStars::Star& s : PendingStars::shared().all())
            out[{s.level, s.way}] = s.stars;
        return out;
    }
};

TEST_F(PendingStarsTest, ReadsEveryValidLineAndSkipsTheRest) {
    struct Case {
        const char* what;
        std::string content;
        Claims claims;
    };
    const std::vector<Case> cases = {
        {"two pairs", "3 2 3\n12 1 1\n", {{{3, 2}, 3}, {{12, 1}, 1}}},
        {"no newline at the end", "4 3 2", {{{4, 3}, 2}}},
        {"a pair twice: the higher", "5 1 1\n5 1 3\n5 1 2\n", {{{5, 1}, 3}}},
        {"out of range or junk", "0 1 3\n13 1 3\n1 4 3\n1 1 0\n1 1 4\nx y z\n1 1 3 9\n\n", {}},
        {"one bad line among good ones", "2 2 2\n\x01\x02\n6 3 1\n", {{{2, 2}, 2}, {{6, 3}, 1}}},
        // 2^32 + 1 wraps to 1 in a 32-bit read: a claim for a pair nobody earned.
        {"numbers that wrap", "4294967297 1 3\n1 4294967298 3\n1 1 4294967299\n", {}},
        {"signs and long zeros", "+1 1 3\n-1 1 3\n0001 1 3\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeSideFile(c.content);
        EXPECT_EQ(fromFile(), c.claims);
    }
}

TEST_F(PendingStarsTest, TwoCopiesOnOneFolderKeepEachOthersClaims) {
    PendingStars& pending = PendingStars::shared();
    pending.keep(5, 1, 2);  // this copy's claim
    // The other copy, which never saw it, rewrote the file from its own memory.
    writeSideFile("2 2 3\n");
    pending.keep(7, 3, 1);
    EXPECT_EQ(fromFile(), (Claims{{{5, 1}, 2}, {{2, 2}, 3}, {{7, 3}, 1}}));

    // Written by one copy: gone from the file, the others stay.
    pending.settle(2, 2, 3);
    EXPECT_EQ(fromFile(), (Claims{{{5, 1}, 2}, {{7, 3}, 1}}));
    // A settle below the claim drops nothing.
    pending.settle(5, 1, 1);
    EXPECT_EQ(fromFile(), (Claims{{{5, 1}, 2}, {{7, 3}, 1}}));
}

TEST_F(PendingStarsTest, IgnoredLinesAreLoggedOnce) {
    writeSideFile("3 2 3\n4294967297 1 3\nx\n");
    EXPECT_EQ(fromFile(), (Claims{{{3, 2}, 3}}));
    EXPECT_TRUE(logContains("PendingStars.txt: 2 lines that are no pending star ignored"));
}

// The round's star is claimed at success; the results settle it, the back button takes back
// only what the claim added.
TEST_F(PendingStarsTest, ARoundsClaimSurvivesARestartAndBackTakesBackOnlyItself) {
    PendingStars& pending = PendingStars::shared();
    pending.claimRound(4, 2, 3);
    EXPECT_EQ(fromFile(), (Claims{{{4, 2}, 3}})) << "killed during the celebration";

    struct Case {
        const char* what;
        Claims before;
        int claimed;
        Claims afterBack;
    };
    const std::vector<Case> cases = {
        {"nothing pending before", {}, 2, {}},
        {"a lower star pending before", {{{4, 2}, 1}}, 3, {{{4, 2}, 1}}},
        {"a higher star pending before", {{{4, 2}, 3}}, 1, {{{4, 2}, 3}}},
        {"another pair pending", {{{9, 1}, 2}}, 2, {{{9, 1}, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string content;
        for (const auto& e : c.before)
            content += std::to_string(e.first.first) + " " + std::to_string(e.first.second) + " " +
                       std::to_string(e.second) + "\n";
        writeSideFile(content);
        PendingStars::shared().reset();
        PendingStars::shared().claimRound(4, 2, c.claimed);
        EXPECT_EQ(PendingStars::shared().starFor(4, 2),
                  std::max(c.claimed, c.before.count({4, 2}) ? c.before.at({4, 2}) : 0));
        PendingStars::shared().dropRoundClaim();
        EXPECT_EQ(fromFile(), c.afterBack);
    }

    // The results' end forgets the claim: a back press after it takes nothing.
    writeSideFile("");
    PendingStars::shared().reset();
    PendingStars::shared().claimRound(6, 3, 2);
    PendingStars::shared().endRound();
    PendingStars::shared().dropRoundClaim();
    EXPECT_EQ(fromFile(), (Claims{{{6, 3}, 2}}));
}

TEST_F(PendingStarsTest, AnUnreadableSideFileIsSetAsideNotOverwritten) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    writeSideFile("2 2 3\n");
    ASSERT_EQ(::chmod(sideFile().c_str(), 0), 0);
    PendingStars::shared().reset();
    PendingStars::shared().keep(5, 1, 1);
    ::chmod(sideFile().c_str(), 0644);
    EXPECT_EQ(fromFile(), (Claims{{{5, 1}, 1}}));
    bool asideKept = false;
    for (const auto& entry : std::filesystem::directory_iterator(writableDir())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(std::string(PendingStars::kFileName) + ".damaged-", 0) == 0) {
            ::chmod(entry.path().c_str(), 0644);
            std::ifstream in(entry.path());
            asideKept = std::string(std::istreambuf_iterator<char>(in), {}) == "2 2 3\n";
        }
    }
    EXPECT_TRUE(asideKept) << "the unreadable file's claims are kept aside";
    EXPECT_TRUE(logContains("PendingStars.txt cannot be read; set aside as"));
}

}  // namespace
