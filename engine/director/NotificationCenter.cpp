// SPDX-License-Identifier: GPL-3.0-or-later
// Named notifications.
#include "engine/director/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name,
                                     std::function<void()> callback) {
    // Duplicates are not checked: the same owner and name added twice is called twice per post,
    // and one removal drops both.
    observers_.push_back(Observer{owner, name, std::move(callback)});
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    for (Observer& o : observers_) {
        if (o.owner == owner && o.name == name)
            o.removed = true;
    }
    // During a post, entries are only marked. Erasing at once would shift the list under the
    // running loop: if the first of three removed itself, the second would be skipped.
    if (posting_ == 0) {
        observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                        [](const Observer& o) { return o.removed; }),
                         observers_.end());
    }
}

void NotificationCenter::removeAllObservers(const void* owner) {
    for (Observer& o : observers_) {
        if (o.owner == owner)
            o.removed = true;
    }
    if (posting_ == 0) {
        observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                        [](const Observer& o) { return o.removed; }),
                         observers_.end());
    }
}

void NotificationCenter::postNotification(const std::string& name) {
    // Counted before the callbacks run and even without observers, so a callback already sees its
    // own post.
    auto count =
        std::find_if(counts_.begin(), counts_.end(),
                     [&](const std::pair<std::string, int>& c) { return c.first == name; });
    if (count == counts_.end()) {
        counts_.emplace_back(name, 1);
    } else {
        ++count->second;
    }
    // A depth, not a flag: a callback may post again, and only the outermost post may erase marked
    // entries.
    ++posting_;
    // By index and size at entry: observers added while posting wait for the next post.
    const size_t n = observers_.size();
    // The second bound matters when a callback calls reset, which empties the list.
    for (size_t i = 0; i < n && i < observers_.size(); ++i) {
        if (!observers_[i].removed && observers_[i].name == name) {
            // A copy, because a callback that adds an observer may reallocate the list and destroy
            // the function while it runs.
            std::function<void()> callback = observers_[i].callback;
            callback();
        }
    }
    --posting_;
    if (posting_ == 0) {
        observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                        [](const Observer& o) { return o.removed; }),
                         observers_.end());
    }
}

int NotificationCenter::getPostCount(const std::string& name) const {
    for (const auto& c : counts_) {
        if (c.first == name)
            return c.second;
    }
    return 0;
}

void NotificationCenter::reset() {
    // posting_ is left alone so that a post still running counts back down to zero.
    observers_.clear();
    counts_.clear();
}

}  // namespace engine
