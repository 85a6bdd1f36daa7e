// SPDX-License-Identifier: GPL-3.0-or-later
// The pending stars and their side file: one line "<level> <way> <stars>" per pair.
// A line that does not read as a valid pair is skipped: the file only ever adds to what the
// database holds, so the worst a damaged line can do is lose that one claim.
#include "game/store/PendingStars.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

// Three small decimal numbers separated by blanks and nothing else: a number too long for an
// int must not wrap round into a valid level.
bool parseLine(const std::string& line, int (&numbers)[3]) {
    size_t at = 0;
    for (int& number : numbers) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        const size_t start = at;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9' && at - start < 3) ++at;
        if (at == start || (at < line.size() && line[at] >= '0' && line[at] <= '9'))
            return false;
        number = std::atoi(line.substr(start, at - start).c_str());
    }
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
    return at == line.size();
}

// Adds each valid line's claim to `stars`, keeping the higher of two. The number of lines
// that were not claims (blank lines aside).
int parseInto(const std::string& content, std::map<std::pair<int, int>, int>& stars) {
    std::istringstream lines(content);
    std::string line;
    int ignored = 0;
    while (std::getline(lines, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        int numbers[3] = {};
        if (!parseLine(line, numbers) || !validPair(numbers[0], numbers[1]) || numbers[2] < 1 ||
            numbers[2] > GameShape::kMaxStars) {
            ++ignored;
            continue;
        }
        int& slot = stars[{numbers[0], numbers[1]}];
        slot = std::max(slot, numbers[2]);
    }
    return ignored;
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

void PendingStars::claimRound(int level, int way, int stars) {
    if (!validPair(level, way) || stars < 1 || stars > GameShape::kMaxStars)
        return;
    load();
    mergeFromFile();
    const auto it = stars_.find({level, way});
    round_ = {level, way, stars, it == stars_.end() ? 0 : it->second};
    int& slot = stars_[{level, way}];
    slot = std::max(slot, stars);
    save();
}

void PendingStars::endRound() {
    round_ = RoundClaim{};
}

void PendingStars::dropRoundClaim() {
    const RoundClaim claim = round_;
    round_ = RoundClaim{};
    if (claim.stars == 0)
        return;
    load();
    mergeFromFile();
    const auto it = stars_.find({claim.level, claim.way});
    // Only the claim itself goes: a higher star kept meanwhile (or before) stays.
    if (it == stars_.end() || it->second > std::max(claim.stars, claim.before))
        return;
    if (claim.before > 0)
        it->second = claim.before;
    else
        stars_.erase(it);
    save();
}

void PendingStars::saveAgainIfFailed() {
    if (saveFailed_)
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
    saveFailed_ = false;
    round_ = RoundClaim{};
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
    if (status == Status::Unreadable && errno == EISDIR) {
        engine::log("%s cannot be read (%s)", kFileName, std::strerror(errno));
        return;
    }
    if (status != Status::Read) {
        // Not ours (a symlink, a FIFO, something huge): read nothing from it.
        const std::string aside = engine::FileUtils::setAside(path);
        // An unreadable one too: the next write would replace the claims it may hold.
        const char* what = status == Status::TooLarge     ? "is too large"
                           : status == Status::Unreadable ? "cannot be read"
                                                          : "is not a regular file";
        if (aside.empty())
            engine::log("%s %s and could not be set aside", kFileName, what);
        else
            engine::log("%s %s; set aside as %s", kFileName, what, aside.c_str());
        return;
    }
    if (const int ignored = parseInto(content, stars_))
        engine::log("%s: %d lines that are no pending star ignored", kFileName, ignored);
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
    saveFailed_ = !ok;
    if (ok) {
        writeFailureLogged_ = false;
    } else if (!writeFailureLogged_) {
        // Still kept in memory, and written to the database at its next use.
        engine::log("%s cannot be written (%s); pending stars kept in memory", kFileName,
                    std::strerror(errno));
        writeFailureLogged_ = true;
    }
}
