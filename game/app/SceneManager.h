// SPDX-License-Identifier: GPL-3.0-or-later
// The one place through which the game changes screens. Stateless; never instantiated.
// The director swaps at its next frame, so these may be called from the outgoing screen.
#pragma once

namespace engine {
class Layer;
}

class SceneManager {
  public:
    SceneManager() = delete;

    // Wraps `layer` in a new scene and runs it (first scene) or replaces the running one.
    // A null layer (its factory failed) changes nothing.
    static void go(engine::Layer* layer);
    static void goMainMenu();
    static void goLevelSelect();
    // The grown-ups' settings (only ever behind the host's grown-up gate).
    static void goSettings();
    // Store "LevelNumberOfGame" = N first, then show LevelN.
    static void goLevel1();
    static void goLevel2();
    static void goLevel3();
    static void goLevel4();
    static void goLevel5();
    static void goLevel6();
    static void goLevel7();
    static void goLevel8();
    static void goLevel9();
    static void goLevel10();
    static void goLevel11();
    static void goLevel12();
    // goLevelN for N = 1..12; anything else does nothing.
    static void goLevel(int number);
};
