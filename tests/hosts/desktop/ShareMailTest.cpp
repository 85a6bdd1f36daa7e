// SPDX-License-Identifier: GPL-3.0-or-later
// The shared message's mailto: link: every field survives the trip through the link intact.
#include "hosts/desktop/ShareMail.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Undoes %XX; -1 bytes mark a broken escape.
std::string percentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both hex digits must lie inside the text: in "a%4" the sign is at 1 and 1 + 2 reaches
        // the size 3, so the result is "a" plus the mark.
        if (i + 2 >= text.size())
            return out + char(-1);
        // "C3" parses to 195 and is stored as the single byte \xc3, so UTF-8 letters come back
        // byte by byte.
        out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return out;
}

TEST(ShareMail, EncodesEveryByteThatCouldEndAFieldOrTheLink) {
    struct Case {
        std::string text, encoded;
    };
    const Case cases[] = {
        {"plain-Text_1.0~", "plain-Text_1.0~"},
        {"a b", "a%20b"},
        {"one&two=three", "one%26two%3Dthree"},
        {"why?#here", "why%3F%23here"},
        {"100%", "100%25"},
        {"line\nnext", "line%0Anext"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {"a+b", "a%2Bb"},
    };
    for (const Case& c : cases) {
        // The exact text matters: a bare & or + would pass through percentDecode unchanged, and
        // the round trip below would still succeed.
        EXPECT_EQ(ShareMail::percentEncode(c.text), c.encoded) << c.text;
        EXPECT_EQ(percentDecode(ShareMail::percentEncode(c.text)), c.text) << c.text;
    }
}

TEST(ShareMail, TheLinkCarriesTheSubjectAndTheBodyAndNothingElse) {
    const std::string url = ShareMail::getUrl();
    const std::string head = "mailto:?subject=";
    // The offsets below count from this head, so a different start ends the test here.
    ASSERT_EQ(url.compare(0, head.size(), head), 0) << url;
    const size_t body = url.find("&body=");
    ASSERT_NE(body, std::string::npos) << url;
    // Starts past the & of "&body=", so only a later separator is found.
    EXPECT_EQ(url.find('&', body + 1), std::string::npos) << "a third field: " << url;
    EXPECT_EQ(percentDecode(url.substr(head.size(), body - head.size())), ShareMail::getSubject());
    EXPECT_EQ(percentDecode(url.substr(body + 6)), ShareMail::getBody());
    for (const char c : url) EXPECT_FALSE(c == ' ' || c == '\n' || c == '#') << url;
}

}  // namespace
