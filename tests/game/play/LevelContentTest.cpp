// The level table: every name and design position, and the tool-bar names with their exceptions.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/play/LevelContent.h"

namespace {

struct Expected {
    int level;
    const char* theme;
    const char* objects;  // "name x y; ..." in table order
};

// Written out from the level table, independently of the game's own copy.
const Expected kTable[] = {
    {1, "Animal",
     "Bear 237 545;Cat 830 528;Cow 375 220;Dog 660 200;Turtle 549 358;Elephant 565 540;"
     "Giraffe 923 290;Horse 120 315;Rat 780 326;Snake 283 392"},
    {2, "Birds",
     "Crow 721 545;Duck 145 542;Eagle 909 236;Flamingo 361 244;Hen 117 298;Ostrich 745 332;"
     "Owl 299 460;Parrot 891 510;Peacock 527 494;Pigeon 575 208"},
    {3, "Colors",
     "Black 879 504;Blue 639 558;Green 517 378;Grey 110 520;Orange 917 238;Pink 735 358;"
     "Purple 338 216;Red 134 280;White 342 508;Yellow 609 182"},
    {4, "Electronics",
     "Bulb 78 496;Camera 909 514;Cell Phone 355 210;Desktop 142 290;Headphones 419 402;"
     "Laptop 879 294;Phone Charger 650 340;Radio 613 522;Speakers 633 182;Television 248 568"},
    {5, "Fruits",
     "Apple 240 200;Banana 322 556;Cherry 799 588;Grapes 697 228;Green apple 563 502;"
     "Lime 879 352;Raspberry 120 298;Strawberry 375 398;Orange 94 512;Watermelon 477 218"},
    {6, "Food",
     "Bread 867 220;Burger 911 518;Cake 213 564;Donut 571 590;Eggs 120 246;French fries 543 240;"
     "Hotdog 793 362;Ice cream 323 230;Pizza 220 400;Sandwich 523 440"},
    {7, "Kitchen",
     "Bottle 244 284;Fridge 92 498;Fruit basket 921 520;Gas stove 553 410;Knife 641 580;"
     "Mug 751 210;Pan 481 194;Spoon 142 210;Tap 895 320;Toaster 316 506"},
    {8, "Music",
     "Banjo 759 590;Bass 929 324;Drum 501 486;Flute 158 396;Guitar 314 228;Maracas 120 244;"
     "Mic 487 232;Piano 697 206;Saxophone 785 388;Violin 254 520"},
    {9, "School Time",
     "Bag 441 354;Book 911 506;Brush 977 276;Compass 96 458;Globe 268 572;Marker 164 254;"
     "Pencil 807 256;Scale 391 168;Scissors 669 320;Setsquare 607 560"},
    {10, "Shapes",
     "Circle 917 528;Cross 635 363;Ecllipse 350 376;Heart 893 282;Heptagon 110 520;"
     "Parallelogram 135 230;Pentagon 637 188;Rectangle 703 555;Square 443 565;Arrow 415 194"},
    {11, "Vegetables",
     "Beet 223 218;Bottle gourd 753 242;Brinjal 192 524;Broccoli 801 574;Cabbage 443 338;"
     "Capsicum 103 348;Carrot 615 490;Peas 939 354;Potato 387 544;Tomato 550 195"},
    {12, "Vehicle",
     "Airplane 791 216;Bicycle 315 276;Boat 741 560;Car 505 224;Helicopter 124 280;"
     "Motorcycle 144 440;School bus 495 570;Taxi 531 398;Train 800 384;Truck 287 576"},
};

struct Entry {
    std::string name;
    float x = 0, y = 0;
};

// "Cell Phone 355 210" -> name with its blanks, then the two numbers.
Entry parse(const std::string& text) {
    Entry e;
    const size_t lastBlank = text.rfind(' ');
    const size_t midBlank = text.rfind(' ', lastBlank - 1);
    e.name = text.substr(0, midBlank);
    e.x = std::stof(text.substr(midBlank + 1, lastBlank - midBlank - 1));
    e.y = std::stof(text.substr(lastBlank + 1));
    return e;
}

std::vector<Entry> entries(const char* objects) {
    std::vector<Entry> out;
    std::string all(objects);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find(';', start);
        if (end == std::string::npos)
            end = all.size();
        out.push_back(parse(all.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

TEST(LevelContent, EveryLevelHasItsTenObjectsAtTheirPlacesInOrder) {
    int checked = 0;
    for (const Expected& expected : kTable) {
        const LevelRow* row = LevelContent::row(expected.level);
        ASSERT_NE(row, nullptr) << expected.level;
        EXPECT_EQ(row->number, expected.level);
        EXPECT_STREQ(row->theme, expected.theme);
        const std::vector<Entry> want = entries(expected.objects);
        ASSERT_EQ(want.size(), 10u) << expected.level;
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE("level " + std::to_string(expected.level) + " object " +
                         std::to_string(i));
            EXPECT_EQ(row->objects[i].name, want[i].name);
            EXPECT_EQ(row->objects[i].x, want[i].x);
            EXPECT_EQ(row->objects[i].y, want[i].y);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 120);
}

TEST(LevelContent, NoRowOutsideOneToTwelve) {
    EXPECT_EQ(LevelContent::row(0), nullptr);
    EXPECT_EQ(LevelContent::row(13), nullptr);
    EXPECT_EQ(LevelContent::row(-1), nullptr);
}

struct BarCase {
    int level;
    const char* object;
    const char* pictures;  // "B_" name
    const char* shadows;   // "I_" name
};

TEST(LevelContent, BarNamesFollowTheRulesAndTheirExceptions) {
    const BarCase cases[] = {
        {1, "Bear", "B_Bear", "I_Bear"},  // levels 1 and 3 keep the case
        {3, "Black", "B_Black", "I_Black"},
        {3, "Orange", "B_Orange", "I_Orange"},
        {2, "Crow", "B_crow", "I_Crow"},                    // the others are lower case
        {4, "Cell Phone", "B_cell phone", "I_Cell Phone"},  // blanks stay
        {6, "French fries", "B_french fries", "I_French fries"},
        {5, "Orange", "B_Orange", "I_Orange"},  // exceptions
        {5, "Green apple", "B_green apple", "I_Green apple"},
        {9, "Bag", "B_Bag", "I_Bag"},
        {9, "Book", "B_book", "I_Book"},
        {10, "Ecllipse", "B_ellipse", "I_Ellipse"},
        {10, "Circle", "B_circle", "I_Circle"},
        {12, "School bus", "B_school bus", "I_School bus"},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " of level " + std::to_string(c.level));
        EXPECT_EQ(LevelContent::pictureBarName(c.level, c.object), c.pictures);
        EXPECT_EQ(LevelContent::shadowBarName(c.level, c.object), c.shadows);
        EXPECT_EQ(LevelContent::barName(c.level, c.object, WayOfPlaying::Pictures), c.pictures);
        EXPECT_EQ(LevelContent::barName(c.level, c.object, WayOfPlaying::Shadows), c.shadows);
        // Reading mode and any other stored value show the name itself.
        for (int stored : {3, 0, 7, -1})
            EXPECT_EQ(LevelContent::barName(c.level, c.object, GameShape::wayFromStored(stored)),
                      c.object);
    }
}

TEST(LevelContent, AssetListHoldsEveryPictureAPlayScreenCanAskFor) {
    const PlayAssetNames names = LevelContent::assetNames();
    const std::set<std::string> pictures(names.pictures.begin(), names.pictures.end());
    EXPECT_EQ(pictures.size(), names.pictures.size()) << "listed once each";
    for (const Expected& expected : kTable) {
        for (const Entry& e : entries(expected.objects)) {
            for (const std::string& file :
                 {e.name + ".png", LevelContent::pictureBarName(expected.level, e.name) + ".png",
                  LevelContent::shadowBarName(expected.level, e.name) + ".png"})
                EXPECT_EQ(pictures.count(file), 1u) << file;
        }
    }
    for (const char* file : {"FWP.jpg", "Animal_SFS_BG.jpg", "Reading recognition.jpg",
                             "Bottom button.png", "Text_Bk.png", "LabelBk.png", "Back.png",
                             "Black-ipadhd.png", "Font-ipad.png", "abc off.png", "Voice on.png"})
        EXPECT_EQ(pictures.count(file), 1u) << file;
    // Level 3's colour and level 5's fruit share the three Orange files.
    EXPECT_EQ(pictures.count("B_orange.png"), 0u);
    EXPECT_EQ(names.fonts,
              (std::vector<std::string>{"AmericanTypewriter-Bold", "SWEETASCANDY.TTF"}));
    // Three effects, and one spoken name per object name (Orange is in two levels).
    const std::set<std::string> sounds(names.sounds.begin(), names.sounds.end());
    EXPECT_EQ(sounds.size(), names.sounds.size()) << "listed once each";
    EXPECT_EQ(names.sounds.size(), 3u + 12u * 10u - 1u);
    for (const char* file : {"wrongold.mp3", "Say_Orange.mp3", "Say_Cell Phone.mp3",
                             "Say_Ecllipse.mp3", "Say_School bus.mp3"})
        EXPECT_EQ(sounds.count(file), 1u) << file;
}

}  // namespace
