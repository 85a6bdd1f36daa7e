// The process-wide integers.
#include "game/app/Globals.h"

int32_t AlertIndex = 0;
int TAG_IS_TOUCH_ENABLED = 1;
