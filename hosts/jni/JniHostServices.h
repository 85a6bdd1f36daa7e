// SPDX-License-Identifier: GPL-3.0-or-later
// The JNI library's host services: calls into the Java host activity
// "com/tavrel/quennet/Quennet" (static, "()V": showInterStitial, sharefacebook, Sharetwitter).
// A failed lookup skips the call silently; a Java exception the method throws is logged and
// cleared, and the game goes on. The activity has no method for the other requests.
#pragma once

#include <string>

#include "game/app/HostServices.h"

class JniHostServices : public HostServices {
  public:
    void showInterstitial() override;
    void share(ShareTarget target) override;
    // static boolean speak(String text, String language); false without the method.
    bool speak(const std::string& text, const std::string& language) override;
    // The host's locale as a language tag ("es-ES": java.util.Locale.getDefault()), "" when
    // there is no VM or it cannot say.
    static std::string locale();
};
