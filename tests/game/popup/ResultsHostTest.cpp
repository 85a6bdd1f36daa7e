// SPDX-License-Identifier: GPL-3.0-or-later
// The results popup tells its host when a round's star went into the stored files, so a host
// that keeps them elsewhere can write them back; a round that stores nothing says nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/popup/PopupFixture.h"
#include "tests/support/HostRecorder.h"

namespace qtest {
namespace {

class ResultsHostTest : public PopupFixture {
  protected:
    void SetUp() override {
        PopupFixture::SetUp();
        recordHostRequests([this](const std::string& request) { requests_.push_back(request); });
    }
    int changes() const {
        return int(std::count(requests_.begin(), requests_.end(), "storedFilesChanged"));
    }
    std::vector<std::string> requests_;
};

TEST_F(ResultsHostTest, AStoredStarIsReportedOnceAndALowerGradeNotAtAll) {
    createDatabase();
    showHost();
    ASSERT_NE(showResults(0, 5, 2), nullptr);  // A+: three stars written
    EXPECT_EQ(changes(), 1);
    requests_.clear();
    ASSERT_NE(showResults(7, 5, 2), nullptr);  // B+ under the stored three: nothing written
    EXPECT_EQ(changes(), 0);
}

}  // namespace
}  // namespace qtest
