// The pending stars and their side file: one line "<level> <way> <stars>" per pair.
// A line that does not read as a valid pair is skipped: the file only ever adds to what the
// database holds, so the worst a damaged line can do is lose that one claim.
#include "game/store/PendingStars.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "game/app/GameShape.h"

namespace {

constexpr size_t kMaxFileBytes = 64 * 1024;  // one short line per level and way; more is not ours

bool validPair(int level, int way) {
    return GameShape::isLevel(level) && GameShape::isStoredWay(way);
}

std::string sideFilePath() {
    return engine::FileUtils::shared().getWritablePath() + PendingStars::kFileName;
}

// Adds each valid line's claim to `stars`, keeping the higher of two.
void parseInto(const std::string& content, std::map<std::pair<int, int>, int>& stars) {
    std::istringstream lines(content);
    std::string line;
    while (std::getline(lines, line)) {
        int level = 0, way = 0, value = 0;
        char extra = 0;
        if (std::sscanf(line.c_str(), "%d %d %d %c", &level, &way, &value, &extra) != 3 ||
            !validPair(level, way) || value < 1 || value > GameShape::kMaxStars)
            continue;
        int& slot = stars[{level, way}];
        slot = std::max(slot, value);
    }
}

}  // namespace

PendingStars& PendingStars::shared() {
    static PendingStars instance;
    return instance;
}

void PendingStars::keep(int level, int way, int stars) {
    if (!validPair(level, way) || stars < 1 || stars > GameShape::kMaxStars)
        return;
    load();
    mergeFromFile();
    int& slot = stars_[{level, way}];
    slot = std::max(slot, stars);
    save();
}

int PendingStars::starFor(int level, int way) const {
    load();
    auto it = stars_.find({level, way});
    return it == stars_.end() ? 0 : it->second;
}

void PendingStars::settle(int level, int way, int stars) {
    load();
    mergeFromFile();
    auto it = stars_.find({level, way});
    if (it != stars_.end() && it->second <= stars)
        stars_.erase(it);
    save();
}

std::vector<PendingStars::Star> PendingStars::all() const {
    load();
    std::vector<Star> out;
    for (const auto& entry : stars_)
        out.push_back({entry.first.first, entry.first.second, entry.second});
    return out;
}

bool PendingStars::isEmpty() const {
    load();
    return stars_.empty();
}

void PendingStars::reset() {
    stars_.clear();
    loadedFrom_.clear();
    writeFailureLogged_ = false;
}

void PendingStars::load() const {
    const std::string path = sideFilePath();
    if (path == loadedFrom_)
        return;
    loadedFrom_ = path;
    stars_.clear();
    writeFailureLogged_ = false;
    std::string content;
    using Status = engine::FileUtils::ReadStatus;
    const Status status = engine::FileUtils::readRegularFile(path, kMaxFileBytes, content);
    if (status == Status::Missing)
        return;
    if (status == Status::Unreadable) {
        engine::log("%s cannot be read (%s)", kFileName, std::strerror(errno));
        return;
    }
    if (status != Status::Read) {
        // Not ours (a symlink, a FIFO, something huge): read nothing from it.
        const std::string aside = engine::FileUtils::setAside(path);
        const char* what = status == Status::TooLarge ? "is too large" : "is not a regular file";
        if (aside.empty())
            engine::log("%s %s and could not be set aside", kFileName, what);
        else
            engine::log("%s %s; set aside as %s", kFileName, what, aside.c_str());
        return;
    }
    parseInto(content, stars_);
}

void PendingStars::mergeFromFile() const {
    // Another copy of the game on the same folder may have added claims since: they are kept
    // too (a claim never lowers a star, so taking one more is safe).
    std::string content;
    if (engine::FileUtils::readRegularFile(loadedFrom_, kMaxFileBytes, content) ==
        engine::FileUtils::ReadStatus::Read)
        parseInto(content, stars_);
}

void PendingStars::save() const {
    const std::string& path = loadedFrom_;
    bool ok = true;
    if (stars_.empty()) {
        ok = ::unlink(path.c_str()) == 0 || errno == ENOENT;
    } else {
        std::string data;
        for (const auto& entry : stars_)
            data += std::to_string(entry.first.first) + " " + std::to_string(entry.first.second) +
                    " " + std::to_string(entry.second) + "\n";
        ok = engine::FileUtils::replaceFileDurably(path, data);
    }
    if (ok) {
        writeFailureLogged_ = false;
    } else if (!writeFailureLogged_) {
        // Still kept in memory, and written to the database at its next use.
        engine::log("%s cannot be written (%s); pending stars kept in memory", kFileName,
                    std::strerror(errno));
        writeFailureLogged_ = true;
    }
}
