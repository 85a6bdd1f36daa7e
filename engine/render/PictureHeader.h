// SPDX-License-Identifier: GPL-3.0-or-later
// What a picture file says about itself before anything is decoded: PNG or JPEG, and the
// size in its header (PNG's IHDR, JPEG's start-of-frame). A decoder asked for a 30000 x 30000
// picture allocates gigabytes or crashes, so the size is judged first.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class PictureHeader {
  public:
    enum class Format { Unknown, Png, Jpeg };

    // No side longer than this, whatever the renderer allows.
    static constexpr int kMaxSide = 8192;
    // 32 megapixels (2^25): 128 MB once decoded to RGBA.
    static constexpr int64_t kMaxPixels = int64_t(32) * 1024 * 1024;

    // Reads the header of the file at path; false (Format::Unknown) when it is neither a PNG
    // nor a JPEG whose size can be read.
    bool read(const std::string& path);
    // Parses a header already in memory (the first bytes of a file, or all of it).
    bool parse(const std::string& bytes);

    Format getFormat() const { return format_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // Whether the picture may be decoded: no side over kMaxSide or maxTextureSide (when above
    // 0), at most kMaxPixels, and not empty.
    bool fits(int maxTextureSide) const;

  private:
    bool parsePng(const std::string& bytes);
    bool parseJpeg(const std::string& bytes);

    Format format_ = Format::Unknown;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
