// SPDX-License-Identifier: GPL-3.0-or-later
// The application object's base: the host calls its lifecycle handlers.
// Constructing one registers it as the process's application.
#pragma once

namespace engine {

class Application {
  public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    // Called once by run(): build the first scene; the result is returned by run().
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Calls the launch handler; 0 when it returned true.
    int run();
    void setAnimationInterval(double seconds);
};

}  // namespace engine
