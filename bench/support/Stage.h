// The set-up the screen benchmarks share.
#pragma once

#include <memory>

#include "QuadRecorder.h"

namespace qbench {

// Log lines dropped, pictures from the source tree, no sound.
void quietEngine();

// A fresh off-screen renderer of w x h behind a recorder, on a reset director and view;
// null when no off-screen renderer can be made.
std::unique_ptr<QuadRecorder> startRecorder(int w, int h);

}  // namespace qbench
