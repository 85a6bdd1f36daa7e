// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures judged by their header before decoding: the sizes read from PNG and JPEG headers,
// and oversized pictures refused by the texture cache with one log line, without decoding.
#include "engine/render/PictureHeader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/TestPictures.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestPng.h"

using engine::PictureHeader;
using qtest::blackPng;
using qtest::put16;

namespace {

// The start of a JPEG: SOI, an APP segment of `appBytes`, then a baseline frame header.
std::string jpegHeader(uint32_t width, uint32_t height, size_t appBytes, uint8_t sof = 0xc0) {
    std::string j("\xff\xd8", 2);
    j += "\xff\xe1";
    put16(j, uint32_t(appBytes + 2));
    j += std::string(appBytes, 'e');
    j += "\xff";
    j += char(sof);
    put16(j, 17);
    j += char(8);
    put16(j, height);
    put16(j, width);
    j += std::string(12, '\x01');
    return j;
}

TEST(PictureHeader, ReadsTheSizeFromEachKindOfHeader) {
    struct Case {
        const char* what;
        std::string bytes;
        PictureHeader::Format format;
        int width, height;
    };
    std::string dht("\xff\xd8\xff\xc4", 4);  // a table segment is no frame header
    put16(dht, 4);
    dht += "xx";
    dht += jpegHeader(300, 200, 0).substr(2);
    const std::vector<Case> cases = {
        {"png", blackPng(30000, 20000).substr(0, 33), PictureHeader::Format::Png, 30000, 20000},
        {"jpeg", jpegHeader(640, 480, 10), PictureHeader::Format::Jpeg, 640, 480},
        {"progressive jpeg", jpegHeader(16384, 16384, 0, 0xc2), PictureHeader::Format::Jpeg, 16384,
         16384},
        {"jpeg behind 60 KB of metadata", jpegHeader(1024, 768, 60000), PictureHeader::Format::Jpeg,
         1024, 768},
        {"jpeg with a table first", dht, PictureHeader::Format::Jpeg, 300, 200},
        {"png cut inside IHDR", blackPng(10, 10).substr(0, 20), PictureHeader::Format::Unknown, 0,
         0},
        {"png of width 0", blackPng(0, 10), PictureHeader::Format::Unknown, 0, 0},
        {"jpeg of height 0", jpegHeader(10, 0, 0), PictureHeader::Format::Unknown, 0, 0},
        {"jpeg without a frame", std::string("\xff\xd8\xff\xd9", 4), PictureHeader::Format::Unknown,
         0, 0},
        {"gif", "GIF89a\x10\x00\x10\x00", PictureHeader::Format::Unknown, 0, 0},
        {"bmp", "BM6\x00\x00\x00", PictureHeader::Format::Unknown, 0, 0},
        {"empty", "", PictureHeader::Format::Unknown, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureHeader header;
        EXPECT_EQ(header.parse(c.bytes), c.format != PictureHeader::Format::Unknown);
        EXPECT_EQ(header.getFormat(), c.format);
        EXPECT_EQ(header.getWidth(), c.width);
        EXPECT_EQ(header.getHeight(), c.height);
    }
}

TEST(PictureHeader, FitsUnderEachLimit) {
    struct Case {
        int width, height, maxTexture;
        bool fits;
    };
    const std::vector<Case> cases = {
        {2048, 1536, 0, true},  // the largest background the game has
        {8192, 4096, 0, true},  // a side at the limit, exactly 32 megapixels
        {8193, 1, 0, false},    // a side over 8192
        {1, 8193, 0, false},
        {5793, 5793, 0, false},    // each side fine, over 32 megapixels
        {4096, 4096, 4096, true},  // the renderer's own limit
        {4097, 16, 4096, false},
        {16, 16384, 16384, false},  // a renderer allowing more does not raise 8192
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " max " +
                     std::to_string(c.maxTexture));
        PictureHeader header;
        ASSERT_TRUE(header.parse(blackPng(uint32_t(c.width), uint32_t(c.height)).substr(0, 33)));
        EXPECT_EQ(header.fits(c.maxTexture), c.fits);
    }
}

class OversizedPictureTest : public qtest::EngineFixture {
  protected:
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = writableDir() + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

// Each decodes fine when asked (the checks below would pass without the size rule):
// they are refused for their size alone.
TEST_F(OversizedPictureTest, RefusedBeforeDecodingWithOneLogLine) {
    struct Case {
        const char* name;
        uint32_t width, height;
    };
    for (const Case& c : {Case{"wide.png", 8193, 2}, Case{"big.png", 6000, 6000}}) {
        SCOPED_TRACE(c.name);
        clearLog();
        const std::string path = write(c.name, blackPng(c.width, c.height));
        EXPECT_EQ(engine::Sprite::create(path), nullptr);
        EXPECT_EQ(engine::Sprite::create(path), nullptr);  // asked again: still one line
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_EQ(logLines()[0], "TextureCache: picture \"" + path + "\" is " +
                                     std::to_string(c.width) + " x " + std::to_string(c.height) +
                                     ", larger than can be loaded");
    }
    // A JPEG's frame header far into the file is still found (past the first read).
    clearLog();
    const std::string jpeg = write("tall.jpg", jpegHeader(100, 9000, 60000));
    EXPECT_EQ(engine::Sprite::create(jpeg), nullptr);
    EXPECT_EQ(
        logCount("TextureCache: picture \"" + jpeg + "\" is 100 x 9000, larger than can be loaded"),
        1);

    // A picture of a size the game uses still loads, from the same writer.
    const std::string fine = write("fine.png", blackPng(2048, 1536));
    engine::Sprite* sprite = engine::Sprite::create(fine);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize().width, 2048);
    stepFrames(2);
}

TEST_F(OversizedPictureTest, OnlyPngAndJpegAreDecoded) {
    // A picture SDL_image could decode in another format, named like an asset.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    const std::string path = writableDir() + "bitmap.png";
    ASSERT_EQ(SDL_SaveBMP(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
    EXPECT_EQ(engine::Sprite::create(path), nullptr);
    EXPECT_EQ(logCount("TextureCache: cannot load picture \"" + path + "\""), 1);
}

}  // namespace
