// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide integers.
#include "game/app/Globals.h"

int32_t AlertIndex = 0;
int TAG_IS_TOUCH_ENABLED = 1;
