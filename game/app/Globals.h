// SPDX-License-Identifier: GPL-3.0-or-later
// The two process-wide integers the screens share.
#pragma once

#include <cstdint>

// Role of the next popup: 1..12 chooser for that level, 15 round results. 0 at start.
extern int32_t AlertIndex;
// 1 while no sliding row is being dragged, 2 while a finger moves one. 1 at start.
extern int TAG_IS_TOUCH_ENABLED;
