// SPDX-License-Identifier: GPL-3.0-or-later
// The game's shape in one place: the ways of playing a level, how many levels there are and
// how many stars a round can earn. Stored settings and database rows keep the way as its
// integer (1 pictures, 2 shadows, 3 reading); convert only where a value is read or written.
#pragma once

#include <optional>

enum class WayOfPlaying { Pictures = 1, Shadows = 2, Reading = 3 };

namespace GameShape {

constexpr int kLevelCount = 12;
constexpr int kWayCount = 3;
constexpr int kMaxStars = 3;  // a round's best grade
// Level select shows "<sum of stars / kMaxStars>/kStarTotal": one per level and way.
constexpr int kStarTotal = kLevelCount * kWayCount;

constexpr WayOfPlaying kWays[kWayCount] = {WayOfPlaying::Pictures, WayOfPlaying::Shadows,
                                           WayOfPlaying::Reading};

constexpr bool isLevel(int level) {
    return level >= 1 && level <= kLevelCount;
}
constexpr bool isStoredWay(int value) {
    return value >= 1 && value <= kWayCount;
}
constexpr bool isStars(int stars) {
    return stars >= 0 && stars <= kMaxStars;
}

constexpr int storedValue(WayOfPlaying way) {
    return static_cast<int>(way);
}
// 0-based, for arrays indexed by way.
constexpr int indexOf(WayOfPlaying way) {
    return storedValue(way) - 1;
}
// The way a stored integer names; none for a value no chooser writes (0 when never written).
constexpr std::optional<WayOfPlaying> wayFromStored(int value) {
    if (!isStoredWay(value))
        return std::nullopt;
    return static_cast<WayOfPlaying>(value);
}

}  // namespace GameShape
