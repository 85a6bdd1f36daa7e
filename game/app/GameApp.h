// SPDX-License-Identifier: GPL-3.0-or-later
// The game's application object: the engine calls its launch, background and foreground
// handlers. Exactly one exists; the host that creates it keeps it for the life of the process.
#pragma once

#include "engine/director/Application.h"

class GameApp : public engine::Application {
  public:
    GameApp() = default;
    ~GameApp() override;

    // Gives the director the shared view, frame statistics off, 1/60 s frames, seeds the
    // database, then the title screen as the first scene. Always true.
    bool applicationDidFinishLaunching() override;
    // Stops the animation, pauses the music and every effect.
    void applicationDidEnterBackground() override;
    // Restarts the animation; the music resumes only when "SoundOn" is true.
    void applicationWillEnterForeground() override;

    // Creates "Data.db" when missing and appends the 36 seed rows (at every start).
    static void createEditableCopyOfDatabaseIfNeeded();
};
