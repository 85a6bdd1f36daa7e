// SPDX-License-Identifier: GPL-3.0-or-later
// Named notifications: observers register a function under a name and an owner.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class NotificationCenter {
  public:
    static NotificationCenter& shared();

    void addObserver(const void* owner, const std::string& name, std::function<void()> callback);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);
    // Calls every observer of `name` (in registration order); observers may remove themselves.
    void postNotification(const std::string& name);
    // How often `name` was posted since the last reset (tests).
    int getPostCount(const std::string& name) const;
    void reset();

  private:
    struct Observer {
        const void* owner;
        std::string name;
        std::function<void()> callback;
        bool removed = false;
    };
    std::vector<Observer> observers_;
    std::vector<std::pair<std::string, int>> counts_;
    int posting_ = 0;
};

}  // namespace engine
