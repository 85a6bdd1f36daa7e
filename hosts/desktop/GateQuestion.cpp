// SPDX-License-Identifier: GPL-3.0-or-later
// The gate's times-table questions: every pair of 3..9 whose product has two digits.
#include "hosts/desktop/GateQuestion.h"

namespace {

const char* const kWords[] = {"",     "one", "two",   "three", "four",
                              "five", "six", "seven", "eight", "nine"};

// The pairs in a fixed order: left 3..9, right 3..9, skipping a one-digit product (3 x 3).
bool pairAt(int index, int& left, int& right) {
    int i = 0;
    for (int a = GateQuestion::kSmallest; a <= GateQuestion::kLargest; ++a) {
        for (int b = GateQuestion::kSmallest; b <= GateQuestion::kLargest; ++b) {
            if (a * b < 10)
                continue;
            if (i++ == index) {
                left = a;
                right = b;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

int GateQuestion::getPairCount() {
    int n = 0;
    for (int a = kSmallest; a <= kLargest; ++a) {
        for (int b = kSmallest; b <= kLargest; ++b) n += a * b >= 10;
    }
    return n;
}

void GateQuestion::next(uint32_t random) {
    const int count = getPairCount();
    int index = int(random % uint32_t(count));
    int a = 0, b = 0;
    pairAt(index, a, b);
    if (a == left_ && b == right_) {  // the same again would look like nothing happened
        index = (index + 1 + int((random / uint32_t(count)) % uint32_t(count - 1))) % count;
        pairAt(index, a, b);
    }
    left_ = a;
    right_ = b;
}

const char* GateQuestion::numberWord(int n) {
    return n >= 1 && n <= 9 ? kWords[n] : "";
}

std::string GateQuestion::getText() const {
    return std::string(numberWord(left_)) + " times " + numberWord(right_);
}
