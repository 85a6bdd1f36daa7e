// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files written byte by byte, so a test can make a valid picture of any size (a 30000 x
// 30000 one included) without an encoder: pixel data in stored (uncompressed) deflate blocks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace qtest {

inline void put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xff);
}
inline void put16(std::string& out, uint32_t v) {
    out += char((v >> 8) & 0xff);
    out += char(v & 0xff);
}

inline uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void chunk(std::string& png, const std::string& type, const std::string& data) {
    put32(png, uint32_t(data.size()));
    png += type + data;
    put32(png, crc32(type + data));
}

// A complete, decodable 1-bit greyscale PNG of any size, all black, its pixel data in stored
// (uncompressed) deflate blocks: no zlib needed, and a decoder takes it at its word.
inline std::string blackPng(uint32_t width, uint32_t height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, greyscale, deflate, no interlace
    chunk(png, "IHDR", ihdr);
    const std::string raw(size_t(height) * (1 + (width + 7) / 8), '\0');  // filter 0, black
    std::string z("\x78\x01", 2);
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    for (size_t at = 0; at < raw.size(); at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z += char(at + n == raw.size() ? 1 : 0);
        z += char(n & 0xff);
        z += char(n >> 8);
        z += char(~n & 0xff);
        z += char((~n >> 8) & 0xff);
        z.append(raw, at, n);
    }
    put32(z, (b << 16) | a);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    return png;
}

}  // namespace qtest
