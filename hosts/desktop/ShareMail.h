// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop shares once a grown-up has passed the gate: a short ready-made message
// about the game, as a mailto: link for the user's own mail program.
#pragma once

#include <string>

class ShareMail {
  public:
    static const char* getSubject();
    static const char* getBody();
    // "mailto:?subject=...&body=..." with both percent-encoded (every byte but the unreserved
    // ones), so no character of the message can end a field or the link.
    static std::string getUrl();
    static std::string percentEncode(const std::string& text);
};
