// SPDX-License-Identifier: GPL-3.0-or-later
// Horizontal alignment of text inside a label's box.
#pragma once

namespace engine {

enum class TextAlignment { Left, Center, Right };

}  // namespace engine
