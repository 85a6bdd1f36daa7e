// SPDX-License-Identifier: GPL-3.0-or-later
// The grown-up gate's question: a times table sum written in words ("six times seven"), whose
// answer has two digits. A child who cannot read yet cannot answer it, and two random digits
// are right once in a hundred. The browser's gate asks from the same table (page.js).
#pragma once

#include <cstdint>
#include <string>

class GateQuestion {
  public:
    static constexpr int kSmallest = 3;  // factors 3..9, products 10..81
    static constexpr int kLargest = 9;
    static constexpr int kDigits = 2;

    // A new pair from `random` (any 32-bit number), never the pair just asked.
    void next(uint32_t random);
    int getLeft() const { return left_; }
    int getRight() const { return right_; }
    int getAnswer() const { return left_ * right_; }
    // "six times seven"
    std::string getText() const;
    static const char* numberWord(int n);  // 1..9, else ""
    // How many pairs there are to ask (both orders count).
    static int getPairCount();

  private:
    int left_ = 6;
    int right_ = 7;
};
