// SPDX-License-Identifier: GPL-3.0-or-later
// The shared message and its mailto: link.
#include "hosts/desktop/ShareMail.h"

// Builds a mailto: link from a fixed English subject and body. getUrl() joins the two texts after
// encoding each on its own, so the "?", "&" and "=" it adds itself stay the only separators in the
// link.
const char* ShareMail::getSubject() {
    return "A picture game for little ones: quennet";
}

const char* ShareMail::getBody() {
    return "Hello,\n"
           "\n"
           "we have been playing quennet, a seek-and-find picture game for young children: "
           "twelve picture scenes (animals, birds, fruits, vehicles and more), each with six "
           "things to find by their picture, their shadow or their written name. There is no "
           "clock and no losing, and every round ends with balloons to pop.\n"
           "\n"
           "Perhaps your little ones would like it too.\n";
}

std::string ShareMail::getUrl() {
    return std::string("mailto:?subject=") + percentEncode(getSubject()) +
           "&body=" + percentEncode(getBody());
}

std::string ShareMail::percentEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // char may be signed: without the cast a byte above 127 could be negative, and the shift
        // below would index kHex before its start.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            // High half first, then low: a line feed, 0x0A, becomes "%0A" and a comma, 0x2C,
            // becomes "%2C".
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}
