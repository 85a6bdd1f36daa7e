// The level table, and the bar-name rules with their exceptions, written once.
#include "game/play/LevelContent.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

const LevelRow kLevels[LevelContent::kLevelCount] = {
    {1,
     "Animal",
     {{"Bear", 237, 545},
      {"Cat", 830, 528},
      {"Cow", 375, 220},
      {"Dog", 660, 200},
      {"Turtle", 549, 358},
      {"Elephant", 565, 540},
      {"Giraffe", 923, 290},
      {"Horse", 120, 315},
      {"Rat", 780, 326},
      {"Snake", 283, 392}}},
    {2,
     "Birds",
     {{"Crow", 721, 545},
      {"Duck", 145, 542},
      {"Eagle", 909, 236},
      {"Flamingo", 361, 244},
      {"Hen", 117, 298},
      {"Ostrich", 745, 332},
      {"Owl", 299, 460},
      {"Parrot", 891, 510},
      {"Peacock", 527, 494},
      {"Pigeon", 575, 208}}},
    {3,
     "Colors",
     {{"Black", 879, 504},
      {"Blue", 639, 558},
      {"Green", 517, 378},
      {"Grey", 110, 520},
      {"Orange", 917, 238},
      {"Pink", 735, 358},
      {"Purple", 338, 216},
      {"Red", 134, 280},
      {"White", 342, 508},
      {"Yellow", 609, 182}}},
    {4,
     "Electronics",
     {{"Bulb", 78, 496},
      {"Camera", 909, 514},
      {"Cell Phone", 355, 210},
      {"Desktop", 142, 290},
      {"Headphones", 419, 402},
      {"Laptop", 879, 294},
      {"Phone Charger", 650, 340},
      {"Radio", 613, 522},
      {"Speakers", 633, 182},
      {"Television", 248, 568}}},
    {5,
     "Fruits",
     {{"Apple", 240, 200},
      {"Banana", 322, 556},
      {"Cherry", 799, 588},
      {"Grapes", 697, 228},
      {"Green apple", 563, 502},
      {"Lime", 879, 352},
      {"Raspberry", 120, 298},
      {"Strawberry", 375, 398},
      {"Orange", 94, 512},
      {"Watermelon", 477, 218}}},
    {6,
     "Food",
     {{"Bread", 867, 220},
      {"Burger", 911, 518},
      {"Cake", 213, 564},
      {"Donut", 571, 590},
      {"Eggs", 120, 246},
      {"French fries", 543, 240},
      {"Hotdog", 793, 362},
      {"Ice cream", 323, 230},
      {"Pizza", 220, 400},
      {"Sandwich", 523, 440}}},
    {7,
     "Kitchen",
     {{"Bottle", 244, 284},
      {"Fridge", 92, 498},
      {"Fruit basket", 921, 520},
      {"Gas stove", 553, 410},
      {"Knife", 641, 580},
      {"Mug", 751, 210},
      {"Pan", 481, 194},
      {"Spoon", 142, 210},
      {"Tap", 895, 320},
      {"Toaster", 316, 506}}},
    {8,
     "Music",
     {{"Banjo", 759, 590},
      {"Bass", 929, 324},
      {"Drum", 501, 486},
      {"Flute", 158, 396},
      {"Guitar", 314, 228},
      {"Maracas", 120, 244},
      {"Mic", 487, 232},
      {"Piano", 697, 206},
      {"Saxophone", 785, 388},
      {"Violin", 254, 520}}},
    {9,
     "School Time",
     {{"Bag", 441, 354},
      {"Book", 911, 506},
      {"Brush", 977, 276},
      {"Compass", 96, 458},
      {"Globe", 268, 572},
      {"Marker", 164, 254},
      {"Pencil", 807, 256},
      {"Scale", 391, 168},
      {"Scissors", 669, 320},
      {"Setsquare", 607, 560}}},
    {10,
     "Shapes",
     {{"Circle", 917, 528},
      {"Cross", 635, 363},
      {"Ecllipse", 350, 376},
      {"Heart", 893, 282},
      {"Heptagon", 110, 520},
      {"Parallelogram", 135, 230},
      {"Pentagon", 637, 188},
      {"Rectangle", 703, 555},
      {"Square", 443, 565},
      {"Arrow", 415, 194}}},
    {11,
     "Vegetables",
     {{"Beet", 223, 218},
      {"Bottle gourd", 753, 242},
      {"Brinjal", 192, 524},
      {"Broccoli", 801, 574},
      {"Cabbage", 443, 338},
      {"Capsicum", 103, 348},
      {"Carrot", 615, 490},
      {"Peas", 939, 354},
      {"Potato", 387, 544},
      {"Tomato", 550, 195}}},
    {12,
     "Vehicle",
     {{"Airplane", 791, 216},
      {"Bicycle", 315, 276},
      {"Boat", 741, 560},
      {"Car", 505, 224},
      {"Helicopter", 124, 280},
      {"Motorcycle", 144, 440},
      {"School bus", 495, 570},
      {"Taxi", 531, 398},
      {"Train", 800, 384},
      {"Truck", 287, 576}}},
};

// Bar pictures whose names the general rules do not give.
struct BarNameException {
    int level;
    const char* object;
    const char* barName;
};
const BarNameException kPictureExceptions[] = {
    {5, "Orange", "B_Orange"},
    {9, "Bag", "B_Bag"},
    {10, "Ecllipse", "B_ellipse"},
};
const BarNameException kShadowExceptions[] = {
    {10, "Ecllipse", "I_Ellipse"},
};

// Names the files keep but a child learning to read must not see.
const std::pair<const char*, const char*> kDisplayNames[] = {
    {"Ecllipse", "Ellipse"},
};

template <size_t N>
const char* findException(const BarNameException (&table)[N], int level, const std::string& name) {
    for (const BarNameException& entry : table) {
        if (entry.level == level && name == entry.object)
            return entry.barName;
    }
    return nullptr;
}

std::string lowerCase(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void addOnce(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
}

}  // namespace

const LevelRow* LevelContent::row(int level) {
    if (level < 1 || level > kLevelCount)
        return nullptr;
    return &kLevels[level - 1];
}

std::string LevelContent::pictureBarName(int level, const std::string& objectName) {
    if (const char* exception = findException(kPictureExceptions, level, objectName))
        return exception;
    // The first and third levels' art keeps the capital; the others are lower case.
    if (level == 1 || level == 3)
        return "B_" + objectName;
    return "B_" + lowerCase(objectName);
}

std::string LevelContent::shadowBarName(int level, const std::string& objectName) {
    if (const char* exception = findException(kShadowExceptions, level, objectName))
        return exception;
    return "I_" + objectName;
}

std::string LevelContent::barName(int level, const std::string& objectName,
                                  std::optional<WayOfPlaying> way) {
    if (way == WayOfPlaying::Pictures)
        return pictureBarName(level, objectName);
    if (way == WayOfPlaying::Shadows)
        return shadowBarName(level, objectName);
    return objectName;
}

std::string LevelContent::displayName(const std::string& objectName) {
    for (const auto& entry : kDisplayNames) {
        if (objectName == entry.first)
            return entry.second;
    }
    return objectName;
}

std::string LevelContent::spokenName(const std::string& objectName) {
    return "Say_" + objectName + ".mp3";
}

PlayAssetNames LevelContent::assetNames() {
    PlayAssetNames names;
    for (const char* picture :
         {"FWP.jpg", "Animal_SFS_BG.jpg", "Reading recognition.jpg", "Bottom button.png",
          "Text_Bk.png", "LabelBk.png", "magnifying glass.png", "bomb.png", "Voice on.png",
          "Voice off.png", "abc.png", "abc off.png", "Back.png", "Black-ipadhd.png",
          "Font-ipad.png", "Tap ring.png"})
        addOnce(names.pictures, picture);
    for (const LevelRow& level : kLevels) {
        for (const LevelObject& object : level.objects) {
            addOnce(names.pictures, std::string(object.name) + ".png");
            addOnce(names.pictures, pictureBarName(level.number, object.name) + ".png");
            addOnce(names.pictures, shadowBarName(level.number, object.name) + ".png");
            addOnce(names.sounds, spokenName(object.name));
        }
    }
    names.fonts = {"AmericanTypewriter-Bold", "SWEETASCANDY.TTF"};
    for (const char* sound :
         {"main_button (mp3cut).mp3", "wrongold.mp3", "Play Area BK Sound 2.mp3"})
        addOnce(names.sounds, sound);
    return names;
}
