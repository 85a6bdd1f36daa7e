// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the game can ask for is in the shipped list and loads through the engine: pictures
// as sprites, fonts as labels, sounds as MP3 that SDL_mixer decodes. A damaged copy of each
// kind is put in front of the real one to show the checks fail on it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/render/TextureCache.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "game/play/LevelContent.h"
#include "tests/support/EngineFixture.h"

namespace {

// The asset folder macro and the tail are string literals joined at compile time, so the list is
// read from a fixed place beside the source assets. Changing the engine's search paths, as
// damagedFolder() does, has no effect on it.
const char* const kListPath = QUENNET_SOURCE_ASSETS "/../tools/assets/asset_names.txt";

// Keeps the order and any repeated names, which the duplicate check relies on. A list that cannot
// be opened gives an empty vector rather than an error, so the tests have to check the count
// themselves.
std::vector<std::string> readList() {
    std::vector<std::string> names;
    std::ifstream in(kListPath);
    std::string line;
    while (std::getline(in, line)) {
        // getline takes off the '\n' but leaves the '\r' of a CRLF file, and with it no name would
        // match a file. A line holding just "\r" turns empty here and is dropped below.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            names.push_back(line);
    }
    return names;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the subtraction is unsigned and would wrap for a string
    // shorter than the tail. For "Play.png" and ".png" the comparison starts at 8 - 4 = 4.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 0x7f would give where char is signed.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Other is the value for an extension that kindOf() does not know; the loading tests would skip
// such a name silently, so the list test rejects it.
enum class Kind { Picture, Font, Sound, Other };

// The extension alone decides, compared on a lower-case copy, so "SWEETASCANDY.TTF" counts as a
// font. Callers keep the name as listed for the file lookup.
Kind kindOf(const std::string& name) {
    const std::string n = lower(name);
    if (endsWith(n, ".png") || endsWith(n, ".jpg"))
        return Kind::Picture;
    if (endsWith(n, ".ttf") || endsWith(n, ".otf"))
        return Kind::Font;
    if (endsWith(n, ".mp3"))
        return Kind::Sound;
    return Kind::Other;
}

// The stream-buffer iterators copy the bytes as they are, white space included. A file that cannot
// be opened gives an empty vector, which mp3HeaderProblem() reports as "no frame after the tag".
std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// The first MPEG audio frame header after an optional ID3v2 tag: sync bits, a real layer,
// bitrate and sample rate. "" when it is sound, else what is wrong.
std::string mp3HeaderProblem(const std::vector<unsigned char>& bytes) {
    size_t at = 0;
    // An ID3v2 header is ten bytes long. Shorter input is taken to have no tag, so the reads of
    // bytes 5 to 9 stay inside the vector.
    if (bytes.size() >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
        // The tag size is stored as four bytes of seven bits, highest first. The bytes 0, 0, 0, 8
        // give 8, and 0, 0, 0x7f, 0x7f give 127 * 128 + 127 = 16383.
        const size_t tag = (size_t(bytes[6] & 0x7f) << 21) | (size_t(bytes[7] & 0x7f) << 14) |
                           (size_t(bytes[8] & 0x7f) << 7) | size_t(bytes[9] & 0x7f);
        // The stored size leaves out the ten-byte header, and flag 0x10 announces a footer of ten
        // more. A tag of size 0 without a footer puts the frame at byte 10.
        at = 10 + tag + ((bytes[5] & 0x10) ? 10 : 0);
    }
    // Covers empty input as well as a tag that claims more than the file holds, and it must come
    // before the address of bytes[at] is taken. A frame header of exactly four bytes at the end
    // still passes.
    if (at + 4 > bytes.size())
        return "no frame after the tag";
    const unsigned char* h = &bytes[at];
    // The sync is eleven set bits: the whole first byte and the top three of the second. 0xff 0xfb
    // passes, 0xfe 0xfb does not.
    if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0)
        return "no frame sync";
    // Bits 3-4 are the version, where 1 is reserved, and bits 1-2 the layer, where 0 is reserved.
    // 0xfb gives version 3 and layer 1 and passes; 0xf9 gives layer 0 and is refused.
    if (((h[1] >> 3) & 3) == 1 || ((h[1] >> 1) & 3) == 0)
        return "reserved version or layer";
    const int bitrate = h[2] >> 4;
    // Index 15 is not a bitrate and index 0 leaves the rate unstated; both are refused here, as is
    // sample rate index 3. 0x90 gives 9 and 0 and passes, while 0x9c gives 9 and 3 and fails.
    if (bitrate == 0 || bitrate == 15 || ((h[2] >> 2) & 3) == 3)
        return "bad bitrate or sample rate";
    return "";
}

// The ...Problem methods return "" or a short reason instead of asserting, so a test can collect
// the failures of a whole list and report them together. The mixer is opened by the first sound
// that needs it and stays open until TearDown().
class AssetLoadTest : public qtest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        list_ = readList();
        // The vector keeps repeats and the set drops them, so comparing their sizes reveals a name
        // listed twice. The set also serves the lookups of isListed().
        listed_ = std::set<std::string>(list_.begin(), list_.end());
    }
    void TearDown() override {
        // Undone in reverse order: the mixer was opened after the base fixture was set up, so it
        // is closed before that is taken down.
        closeMixer();
        EngineFixture::TearDown();
    }

    // An exact match, letter case and extension included. "Play.PNG" would not pass for
    // "Play.png".
    bool isListed(const std::string& name) const { return listed_.count(name) > 0; }

    // "" when the picture loads as a sprite with a size, else why not.
    std::string pictureProblem(const std::string& name) const {
        // Asked first so that a file no search path holds is told apart from one that is found but
        // does not decode.
        if (engine::FileUtils::shared().fullPathForFilename(name).empty())
            return "missing";
        engine::Sprite* sprite = engine::Sprite::create(name);
        if (!sprite)
            return "does not load";
        if (sprite->getContentSize().width <= 0 || sprite->getContentSize().height <= 0)
            return "empty picture";
        return "";
    }

    // Fonts have a lookup of their own because a screen may name one without its extension. The
    // sample text mixes letters, digits, a space and a slash, and its width shows whether anything
    // was laid out.
    std::string fontProblem(const std::string& name) const {
        if (engine::FileUtils::shared().fullPathForFont(name).empty())
            return "missing";
        engine::LabelTTF* label = engine::LabelTTF::create("Aa 10/36", name, 24);
        if (!label)
            return "does not open";
        if (label->getContentSize().width <= 0)
            return "draws nothing";
        return "";
    }

    // The frame header always; decoding as music and as an effect when a device opened.
    std::string soundProblem(const std::string& name) {
        const std::string path = engine::FileUtils::shared().fullPathForFilename(name);
        if (path.empty())
            return "missing";
        // Checked before the mixer is touched, so a wrong or cut file is still caught on a machine
        // without an audio device.
        const std::string header = mp3HeaderProblem(readFile(path));
        if (!header.empty())
            return header;
        // Without a device "" means just that the frame header passed; nothing was decoded.
        if (!openMixer())
            return "";
        // SDL_mixer has separate loaders for music and for effects, so a file must get through
        // both. Loading an effect converts it to the opened device's format, which is why the
        // mixer has to be open by now.
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        if (!music)
            return std::string("Mix_LoadMUS: ") + Mix_GetError();
        Mix_FreeMusic(music);
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk)
            return std::string("Mix_LoadWAV: ") + Mix_GetError();
        // Copied out before the chunk is freed, since the field goes with it. It is the length in
        // bytes of the decoded samples.
        const Uint32 length = chunk->alen;
        Mix_FreeChunk(chunk);
        return length > 0 ? "" : "decodes to no samples";
    }

    // Opens the device on the first call and remembers the outcome. After a failure later calls
    // return false at once, so a long list of sounds neither retries nor repeats the notice.
    bool openMixer() {
        if (mixerOpen_)
            return true;
        if (mixerTried_)
            return false;
        mixerTried_ = true;
        // The final 0 keeps a driver that the environment already names. It has to be set before
        // the audio subsystem starts, because SDL picks its driver then.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        Mix_Init(MIX_INIT_MP3);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            std::printf("no audio device (%s): sounds checked by their frame header only\n",
                        Mix_GetError());
            // A failed open undoes its own steps here, since mixerOpen_ stays false and
            // closeMixer() will not do it. The error text is printed before this shutdown.
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        mixerOpen_ = true;
        return true;
    }
    // Can be called when nothing was opened; then it just clears the flags. With both cleared, a
    // later openMixer() would try afresh.
    void closeMixer() {
        if (mixerOpen_) {
            Mix_CloseAudio();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        mixerOpen_ = mixerTried_ = false;
    }

    // A writable folder searched before the real assets, for damaged copies.
    std::string damagedFolder() {
        const std::string dir = writableDir() + "damaged/";
        engine::FileUtils::shared().setWritablePath(dir);  // creates it
        // The order matters: a damaged copy hides the real file of the same name, while a name
        // without a copy, such as "Twitter.png", is still found among the real assets.
        engine::FileUtils::shared().setSearchPaths({dir, QUENNET_SOURCE_ASSETS});
        return dir;
    }
    // Binary mode keeps the bytes unchanged. An empty vector still creates the file with no
    // content, which is how the damaged font is made.
    static void write(const std::string& path, const std::vector<unsigned char>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    std::vector<std::string> list_;
    std::set<std::string> listed_;
    // Set before the first attempt, so it holds whether or not that attempt succeeds.
    bool mixerTried_ = false;
    // Set once the device is open; tells closeMixer() that there is something to close.
    bool mixerOpen_ = false;
};

TEST_F(AssetLoadTest, ListIsThereAndEveryNameHasAKnownKind) {
    // An unreadable list has size 0, and the loop below would then pass without checking a name.
    ASSERT_GT(list_.size(), 100u) << kListPath;
    EXPECT_EQ(listed_.size(), list_.size()) << "a name is listed twice";
    for (const std::string& name : list_) EXPECT_NE(kindOf(name), Kind::Other) << name;
}

TEST_F(AssetLoadTest, EveryNameThePlayScreensAskForIsListed) {
    const PlayAssetNames play = LevelContent::assetNames();
    ASSERT_FALSE(play.pictures.empty());
    for (const std::string& name : play.pictures) EXPECT_TRUE(isListed(name)) << name;
    for (const std::string& name : play.sounds) EXPECT_TRUE(isListed(name)) << name;
    // A font may be asked for without its extension.
    for (const std::string& name : play.fonts) {
        // A bare font name passes if the list has it with a lower-case ".ttf" or ".otf"; a name
        // given with its extension has to be listed as it is.
        EXPECT_TRUE(isListed(name) || isListed(name + ".ttf") || isListed(name + ".otf")) << name;
    }
    // The object and bar pictures of every level, straight from the content table.
    for (int level = 1; level <= LevelContent::kLevelCount; ++level) {
        // Asserted before use, as the loop below reads through the pointer.
        const LevelRow* row = LevelContent::row(level);
        ASSERT_NE(row, nullptr) << level;
        for (const LevelObject& object : row->objects) {
            // Pictures and shadows modes show a picture; reading mode shows the name itself.
            for (WayOfPlaying way : {WayOfPlaying::Pictures, WayOfPlaying::Shadows}) {
                // The bar name comes without an extension, so ".png" is added for the lookup. In
                // reading mode it is the object's own name, checked further down.
                const std::string bar = LevelContent::barName(level, object.name, way);
                EXPECT_TRUE(isListed(bar + ".png")) << "level " << level << ": " << bar;
            }
            EXPECT_EQ(LevelContent::barName(level, object.name, WayOfPlaying::Reading),
                      object.name);
            EXPECT_TRUE(isListed(std::string(object.name) + ".png")) << object.name;
        }
    }
}

// The title screen, level select and the popup have no list of their own: their names, as
// the screens ask for them.
TEST_F(AssetLoadTest, EveryNameTheMenusAndThePopupAskForIsListed) {
    // A copy kept by hand: a screen that starts to use another file needs its name added here, or
    // this test will not notice that the file is not listed.
    std::vector<std::string> names = {"Splash_BG.jpg",
                                      "Play.png",
                                      "Sound on.png",
                                      "Sound off.png",
                                      "Facebook.png",
                                      "Twitter.png",
                                      "main_button (mp3cut).mp3",
                                      "Play Area BK Sound 2.mp3",
                                      "BG.jpg",
                                      "Back12.png",
                                      "PG_2_Font_For_Parents-ipad.png",
                                      "PG_2_Score-ipad.png",
                                      "Star_1-ipad.png",
                                      "BG_Black-ipad.png",
                                      "BG_Choose_A_Game-ipad.png",
                                      "BOX_PICTURES_1-ipad.png",
                                      "BOX_PICTURES_2-ipad.png",
                                      "BOX_PICTURES_3-ipad.png",
                                      "BOX_SHADOWS_Apple_Shadows-ipad.png",
                                      "BOX_SHADOWS_Apple-ipad.png",
                                      "BOX_READING_A-ipad.png",
                                      "BOX_READING_B-ipad.png",
                                      "BOX_READING_C-ipad.png",
                                      "BT_Choose_A_Game_Close-ipad.png",
                                      "SWEETASCANDY.TTF",
                                      "Level UP.mp3",
                                      "music1.mp3",
                                      "Level_completed.png",
                                      "excellent1.mp3",
                                      "fantastic1.mp3",
                                      "nice1.mp3",
                                      "Balloon Blast.mp3",
                                      "AmericanTypewriter-Bold.ttf"};
    for (int level = 1; level <= 12; ++level)
        names.push_back("PG_2_L_" + std::to_string(level) + ".png");
    // Nine badges, from "Star_1_1-ipad.png" to "Star_3_3-ipad.png": the way of playing first, then
    // the stars earned. The badge for no stars is in the list above.
    for (int way = 1; way <= 3; ++way) {
        for (int stars = 1; stars <= 3; ++stars)
            names.push_back("Star_" + std::to_string(way) + "_" + std::to_string(stars) +
                            "-ipad.png");
    }
    for (int k = 1; k <= 10; ++k) names.push_back("Balloon_" + std::to_string(k) + ".png");
    for (const std::string& name : names) EXPECT_TRUE(isListed(name)) << name;
}

TEST_F(AssetLoadTest, EveryListedPictureLoadsAsASprite) {
    std::vector<std::string> broken;
    int pictures = 0;
    // Problems are gathered and checked after the loop, so one run names the broken pictures
    // together instead of stopping at the first.
    for (const std::string& name : list_) {
        if (kindOf(name) != Kind::Picture)
            continue;
        ++pictures;
        const std::string problem = pictureProblem(name);
        if (!problem.empty())
            broken.push_back(name + ": " + problem);
        // Decoded pictures are not needed again; keep the test's memory small.
        engine::TextureCache::shared().removeAllTextures();
    }
    // Guards against a pass without work: if no name counted as a picture, the list of broken ones
    // would be empty too.
    EXPECT_GT(pictures, 100);
    EXPECT_TRUE(broken.empty()) << ::testing::PrintToString(broken);
}

TEST_F(AssetLoadTest, EveryListedFontOpensAndTheBareFontNameResolves) {
    std::vector<std::string> fonts;
    for (const std::string& name : list_) {
        if (kindOf(name) == Kind::Font)
            fonts.push_back(name);
    }
    ASSERT_FALSE(fonts.empty());
    for (const std::string& name : fonts) EXPECT_EQ(fontProblem(name), "") << name;

    // The level select and the play screen ask for this one by its bare name.
    EXPECT_EQ(fontProblem("AmericanTypewriter-Bold"), "");
    const std::string resolved =
        engine::FileUtils::shared().fullPathForFont("AmericanTypewriter-Bold");
    // The slash before the name rules out another font whose longer name merely ends the same way.
    EXPECT_TRUE(endsWith(resolved, "/AmericanTypewriter-Bold.ttf") ||
                endsWith(resolved, "/AmericanTypewriter-Bold.otf"))
        << resolved;
}

TEST_F(AssetLoadTest, EveryListedSoundIsAnMp3ThatDecodes) {
    std::vector<std::string> broken;
    int sounds = 0;
    for (const std::string& name : list_) {
        if (kindOf(name) != Kind::Sound)
            continue;
        ++sounds;
        const std::string problem = soundProblem(name);
        if (!problem.empty())
            broken.push_back(name + ": " + problem);
    }
    EXPECT_GT(sounds, 0);
    EXPECT_TRUE(broken.empty()) << ::testing::PrintToString(broken);
    // The test still passes in this case, so the note is what tells a reader of the log that
    // decoding was left out.
    if (!mixerOpen_)
        std::printf("note: SDL_mixer could not open the dummy device; headers only\n");
}

TEST_F(AssetLoadTest, DamagedOrMissingFilesAreCaught) {
    // Switches the search paths as well, so the lookups below see the damaged folder first.
    const std::string dir = damagedFolder();
    // Truncated picture: the first 40 bytes of the real one.
    std::vector<unsigned char> png = readFile(std::string(QUENNET_SOURCE_ASSETS) + "/Play.png");
    // resize() would pad a shorter or unreadable file with zeros instead of cutting it, so the
    // source must be longer than the cut.
    ASSERT_GT(png.size(), 40u);
    png.resize(40);
    write(dir + "Play.png", png);
    // A sound that is really a text file, and one cut off inside its tag.
    const std::string text = "not a sound at all, just some words";
    // The text has no "ID3" at its start and 'n' is not a sync byte, so the header check refuses
    // it with or without an audio device.
    write(dir + "wrongold.mp3", std::vector<unsigned char>(text.begin(), text.end()));
    // The size bytes announce a tag of 16383 bytes, which puts the frame at 16393 in a file of
    // ten.
    write(dir + "nice1.mp3", {'I', 'D', '3', 3, 0, 0, 0, 0, 0x7f, 0x7f});
    // A font file that is an empty file.
    write(dir + "SWEETASCANDY.TTF", {});

    EXPECT_NE(pictureProblem("Play.png"), "");
    EXPECT_EQ(pictureProblem("Twitter.png"), "");  // the real one, through the same path
    EXPECT_EQ(pictureProblem("No such picture.png"), "missing");
    EXPECT_NE(soundProblem("wrongold.mp3"), "");
    EXPECT_NE(soundProblem("nice1.mp3"), "");
    // A real sound found through the same search paths, showing that the failures above come from
    // the files and not from the setup.
    EXPECT_EQ(soundProblem("Level UP.mp3"), "");
    EXPECT_EQ(soundProblem("No such sound.mp3"), "missing");
    EXPECT_NE(fontProblem("SWEETASCANDY.TTF"), "");
    EXPECT_EQ(fontProblem("No-Such-Font"), "missing");
}

TEST(Mp3Header, FrameHeaderChecks) {
    // "sound" means the header should be accepted, that is, mp3HeaderProblem() returns "".
    struct Case {
        std::vector<unsigned char> bytes;
        bool sound;
    };
    // The second row ends exactly with its frame header: 10 + 4 = 14 bytes, the shortest that
    // passes with a tag. In the row with tag size 8 the frame would start at 18, past the 14 bytes
    // there are.
    const Case cases[] = {
        {{0xff, 0xfb, 0x90, 0x64}, true},                                   // MPEG-1 layer III 128k
        {{'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0, 0xff, 0xf3, 0x50, 0}, true},  // tag of 0 bytes
        {{0xff, 0xfb, 0xf0, 0x64}, false},                                  // bitrate index 15
        {{0xff, 0xfb, 0x9c, 0x64}, false},                                  // reserved sample rate
        {{0xff, 0xf9, 0x90, 0x64}, false},                                  // reserved layer
        {{0xfe, 0xfb, 0x90, 0x64}, false},                                  // no sync
        {{'I', 'D', '3', 4, 0, 0, 0, 0, 0, 8, 0xff, 0xfb, 0x90, 0}, false},  // tag runs past
        {{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mp3HeaderProblem(c.bytes).empty(), c.sound) << ::testing::PrintToString(c.bytes);
}

}  // namespace
