// SPDX-License-Identifier: GPL-3.0-or-later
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

// The stage of the round benchmarks: quiet engine, a writable directory of its own under /tmp
// (made once per name), pictures mode, random seed 1234, then startRecorder(w, h).
std::unique_ptr<QuadRecorder> startRoundStage(const char* name, int w, int h);

// Back to an empty engine: no touches, scene, pictures, sound state or shared flags; the log
// goes to stderr again.
void stopStage();

}  // namespace qbench
