// The side file of pending stars: what it reads, and two copies of the game on one folder
// that each rewrite it.
#include "game/store/PendingStars.h"

#include <gtest/gtest.h>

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

}  // namespace
