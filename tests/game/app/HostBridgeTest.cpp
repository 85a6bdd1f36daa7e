// The host bridge without a Java VM: every request is seen by the recorder and skipped quietly.
#include <gtest/gtest.h>

#include "game/app/HostBridge.h"
#include "tests/support/GameFixture.h"

namespace {

class HostBridgeTest : public qtest::GameFixture {};

TEST_F(HostBridgeTest, WithoutAVmCallsAreRecordedAndSkipped) {
    HostBridge::showInterStitial();
    HostBridge::sharefacebook();
    HostBridge::Sharetwitter();
    HostBridge::setRecorder(nullptr);
    HostBridge::showInterStitial();  // no recorder, no VM: nothing at all
    EXPECT_EQ(hostCalls(),
              (std::vector<std::string>{"showInterStitial", "sharefacebook", "Sharetwitter"}));
    EXPECT_TRUE(logLines().empty());
}

}  // namespace
