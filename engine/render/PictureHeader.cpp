// SPDX-License-Identifier: GPL-3.0-or-later
// PNG: an 8-byte signature, then the IHDR chunk (length, "IHDR", width, height, big-endian).
// JPEG: SOI, then segments; the first start-of-frame marker (C0..CF but C4 DHT, C8 JPG, CC DAC)
// holds precision, height and width. Metadata segments before it may be long (EXIF), so up to
// kJpegScanBytes are read.
#include "engine/render/PictureHeader.h"

#include <algorithm>
#include <fstream>

namespace engine {

namespace {

const char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr size_t kFirstRead = 4096;
constexpr size_t kJpegScanBytes = 1024 * 1024;

uint32_t bigEndian(const std::string& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | uint8_t(bytes[at + size_t(i)]);
    return value;
}

}  // namespace

bool PictureHeader::read(const std::string& path) {
    format_ = Format::Unknown;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Most headers are in the first few bytes; only a JPEG with long metadata needs more.
    std::string bytes(kFirstRead, '\0');
    in.read(&bytes[0], std::streamsize(bytes.size()));
    bytes.resize(size_t(in.gcount()));
    if (parse(bytes) || bytes.size() < kFirstRead || uint8_t(bytes[0]) != 0xff)
        return format_ != Format::Unknown;
    bytes.resize(kJpegScanBytes);
    in.read(&bytes[kFirstRead], std::streamsize(kJpegScanBytes - kFirstRead));
    bytes.resize(kFirstRead + size_t(in.gcount()));
    return parse(bytes);
}

bool PictureHeader::parse(const std::string& bytes) {
    format_ = Format::Unknown;
    width_ = height_ = 0;
    const bool ok = parsePng(bytes) || parseJpeg(bytes);
    if (!ok) {
        format_ = Format::Unknown;
        width_ = height_ = 0;
    }
    return ok;
}

bool PictureHeader::parsePng(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(0, 8, kPngSignature, 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    const uint32_t width = bigEndian(bytes, 16, 4);
    const uint32_t height = bigEndian(bytes, 20, 4);
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff)
        return false;
    format_ = Format::Png;
    width_ = int(width);
    height_ = int(height);
    return true;
}

bool PictureHeader::parseJpeg(const std::string& bytes) {
    if (bytes.size() < 4 || uint8_t(bytes[0]) != 0xff || uint8_t(bytes[1]) != 0xd8)
        return false;
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (uint8_t(bytes[at]) != 0xff)
            return false;  // segments follow each other with no gap
        const uint8_t marker = uint8_t(bytes[at + 1]);
        if (marker == 0xff) {
            ++at;  // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2;  // markers without a length
            continue;
        }
        if (marker == 0xd9 || marker == 0xda)
            return false;  // end of image or scan data before any frame header
        const size_t length = bigEndian(bytes, at + 2, 2);
        if (length < 2)
            return false;
        const bool startOfFrame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (startOfFrame) {
            if (length < 7 || at + 9 > bytes.size())
                return false;
            const uint32_t height = bigEndian(bytes, at + 5, 2);
            const uint32_t width = bigEndian(bytes, at + 7, 2);
            if (width == 0 || height == 0)
                return false;  // a height of 0 (set later by a DNL marker) is not ours
            format_ = Format::Jpeg;
            width_ = int(width);
            height_ = int(height);
            return true;
        }
        at += 2 + length;
    }
    return false;
}

bool PictureHeader::fits(int maxTextureSide) const {
    if (format_ == Format::Unknown || width_ <= 0 || height_ <= 0)
        return false;
    int side = kMaxSide;
    if (maxTextureSide > 0)
        side = std::min(side, maxTextureSide);
    return width_ <= side && height_ <= side && int64_t(width_) * height_ <= kMaxPixels;
}

}  // namespace engine
