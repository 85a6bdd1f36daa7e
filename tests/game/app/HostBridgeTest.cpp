// SPDX-License-Identifier: GPL-3.0-or-later
// The game's host calls go to the host's services under the game's names, and nowhere (quietly)
// when no host set them.
#include <gtest/gtest.h>

#include "game/app/HostBridge.h"
#include "game/app/HostServices.h"
#include "tests/support/GameFixture.h"
#include "tests/support/HostRecorder.h"

namespace {

class HostBridgeTest : public qtest::GameFixture {};

TEST_F(HostBridgeTest, EachCallReachesTheHostAndNoneWithoutOne) {
    HostBridge::showInterStitial();
    HostBridge::sharefacebook();
    HostBridge::Sharetwitter();
    HostBridge::openSettings();
    HostBridge::openLink("https://example.org/");
    HostBridge::speak("Cat");
    HostBridge::storedFilesChanged();
    qtest::recordHostRequests(nullptr);
    EXPECT_EQ(HostServices::get(), nullptr);
    HostBridge::showInterStitial();  // no host: nothing at all
    HostBridge::speak("Dog");
    EXPECT_EQ(hostCalls(),
              (std::vector<std::string>{"showInterStitial", "sharefacebook", "Sharetwitter",
                                        "openSettings", "openLink https://example.org/",
                                        "speak Cat", "storedFilesChanged"}));
    EXPECT_TRUE(logLines().empty());
}

}  // namespace
