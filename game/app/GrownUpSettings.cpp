// SPDX-License-Identifier: GPL-3.0-or-later
// The grown-up settings file: reading, checking, writing.
#include "game/app/GrownUpSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/input/FocusManager.h"
#include "engine/storage/FileUtils.h"

namespace {

// Keeps the switch-play settings in memory and mirrors them in a small text file. reload() puts
// the defaults in place and lets parse() overwrite them line by line; a setter compares with the
// current value, stores a changed one and calls save(), which writes the whole file again. Entries
// under other keys travel through others_ from parse() to save(), so a rewrite does not lose them.
// The setters do not touch the focus manager: new values reach it when apply() is called.
constexpr size_t kMaxFileBytes = 64 * 1024;
// The step's tick: short and quiet, under every other effect.
constexpr const char* kScanTickSound = "Scan tick.mp3";

constexpr const char* kScan = "scan";
constexpr const char* kInterval = "scan-interval-ms";
constexpr const char* kGroups = "scan-groups";
constexpr const char* kAcceptDelay = "accept-delay-ms";
constexpr const char* kVoice = "scan-voice";
constexpr const char* kTicks = "scan-ticks";

bool parseBool(const std::string& text, bool& out) {
    if (text == "1" || text == "0") {
        out = text == "1";
        return true;
    }
    return false;
}

// At most six digits keeps std::stoi within int, so it cannot throw here, and the digit test turns
// away signs and spaces. With the range 1000 to 5000, "1500" is stored, while "999" and "-1500"
// fail and leave `out` as it was.
bool parseInt(const std::string& text, int low, int high, int& out) {
    if (text.empty() || text.size() > 6 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int value = std::stoi(text);
    if (value < low || value > high)
        return false;
    out = value;
    return true;
}

// '=' is not among the allowed characters because parse() ends the key at the first one; a key
// holding it would come back from the file cut short.
bool validKey(const std::string& key) {
    return !key.empty() && key.size() <= 64 &&
           key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string::npos;
}

// One line of a value another owner keeps: no line breaks may reach the file.
bool validValue(const std::string& value) {
    return value.size() <= 256 && value.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

GrownUpSettings& GrownUpSettings::shared() {
    static GrownUpSettings settings;
    return settings;
}

std::string GrownUpSettings::getFilePath() const {
    return engine::FileUtils::shared().getWritablePath() + kFileName;
}

void GrownUpSettings::setDefaults() {
    scan_ = false;
    scanIntervalMs_ = 1500;
    groups_ = false;
    acceptDelayMs_ = 300;
    voice_ = true;
    ticks_ = true;
    others_.clear();
}

void GrownUpSettings::reload() {
    // Defaults come first because a missing file, or a file without some key, leaves those fields
    // untouched.
    setDefaults();
    writeFailureLogged_ = false;
    std::string content;
    const auto status = engine::FileUtils::readRegularFile(getFilePath(), kMaxFileBytes, content);
    if (status == engine::FileUtils::ReadStatus::Missing)
        return;
    // parse() writes straight into the fields, so a file that fails on its fourth line may already
    // have changed three of them. The second setDefaults() undoes that and drops the other owners'
    // entries read so far.
    if (status != engine::FileUtils::ReadStatus::Read || !parse(content)) {
        setDefaults();
        engine::log("Grown-up settings: %s is damaged and was ignored; the defaults are used",
                    kFileName);
    }
}

bool GrownUpSettings::parse(const std::string& content) {
    std::istringstream lines(content);
    std::string line;
    while (std::getline(lines, line)) {
        // std::getline cuts only at '\n', so a file with CRLF line ends leaves a '\r' behind, and
        // parseBool() would refuse "1\r".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // Only the first '=' splits the line, so a value may hold more of them: "note=a=b" gives
        // the key "note" and the value "a=b". When a key is repeated, the later line wins.
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            return false;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (!validKey(key))
            return false;
        bool ok = true;
        if (key == kScan)
            ok = parseBool(value, scan_);
        else if (key == kInterval)
            ok = parseInt(value, kMinScanIntervalMs, kMaxScanIntervalMs, scanIntervalMs_);
        else if (key == kGroups)
            ok = parseBool(value, groups_);
        else if (key == kAcceptDelay)
            ok = parseInt(value, 0, kMaxAcceptDelayMs, acceptDelayMs_);
        else if (key == kVoice)
            ok = parseBool(value, voice_);
        else if (key == kTicks)
            ok = parseBool(value, ticks_);
        else
            others_[key] = value;
        if (!ok)
            return false;
    }
    return true;
}

void GrownUpSettings::save() {
    std::ostringstream out;
    out << kScan << '=' << (scan_ ? 1 : 0) << '\n'
        << kInterval << '=' << scanIntervalMs_ << '\n'
        << kGroups << '=' << (groups_ ? 1 : 0) << '\n'
        << kAcceptDelay << '=' << acceptDelayMs_ << '\n'
        << kVoice << '=' << (voice_ ? 1 : 0) << '\n'
        << kTicks << '=' << (ticks_ ? 1 : 0) << '\n';
    for (const auto& entry : others_) out << entry.first << '=' << entry.second << '\n';
    if (engine::FileUtils::replaceFileDurably(getFilePath(), out.str())) {
        writeFailureLogged_ = false;
        return;
    }
    // Logs the first failure of a row only; a successful write or a reload() arms the message
    // again.
    if (!writeFailureLogged_)
        engine::log("Grown-up settings: %s could not be written: %s", kFileName,
                    std::strerror(errno));
    writeFailureLogged_ = true;
}

void GrownUpSettings::setScanOn(bool on) {
    if (scan_ == on)
        return;
    scan_ = on;
    save();
}

void GrownUpSettings::setScanIntervalMs(int ms) {
    // Clamped before the comparison: with 5000 stored, a request for 6000 becomes 5000 and returns
    // without writing the file.
    ms = std::clamp(ms, kMinScanIntervalMs, kMaxScanIntervalMs);
    if (scanIntervalMs_ == ms)
        return;
    scanIntervalMs_ = ms;
    save();
}

void GrownUpSettings::setScanGroupsOn(bool on) {
    if (groups_ == on)
        return;
    groups_ = on;
    save();
}

void GrownUpSettings::setAcceptDelayMs(int ms) {
    ms = std::clamp(ms, 0, kMaxAcceptDelayMs);
    if (acceptDelayMs_ == ms)
        return;
    acceptDelayMs_ = ms;
    save();
}

void GrownUpSettings::setScanVoiceOn(bool on) {
    if (voice_ == on)
        return;
    voice_ = on;
    save();
}

void GrownUpSettings::setScanTicksOn(bool on) {
    if (ticks_ == on)
        return;
    ticks_ = on;
    save();
}

std::string GrownUpSettings::getString(const std::string& key) const {
    const auto it = others_.find(key);
    return it == others_.end() ? std::string() : it->second;
}

void GrownUpSettings::setString(const std::string& key, const std::string& value) {
    if (!validKey(key) || !validValue(value)) {
        engine::log("Grown-up settings: %s cannot be stored", key.c_str());
        return;
    }
    // Stored in others_, such a key would be written a second time below the typed line, and on
    // the next read the later line would win over the typed setting.
    if (key == kScan || key == kInterval || key == kGroups || key == kAcceptDelay ||
        key == kVoice || key == kTicks)
        return;  // the typed setters own these
    auto it = others_.find(key);
    if (it != others_.end() && it->second == value)
        return;
    others_[key] = value;
    save();
}

void GrownUpSettings::apply() const {
    engine::FocusManager& focus = engine::FocusManager::shared();
    // The file keeps whole milliseconds and the focus manager is given seconds: 1500 becomes 1.5.
    focus.setScanInterval(float(scanIntervalMs_) / 1000.0f);
    focus.setScanGroups(groups_);
    focus.setAcceptDelay(float(acceptDelayMs_) / 1000.0f);
    focus.setScanVoice(voice_);
    focus.setScanTicks(ticks_);
    focus.setScanTickSound(kScanTickSound);
    // Scanning is switched last, when the interval, groups and sounds are already in place, and
    // only on a real change, so applying again does not switch a running scan anew.
    if (focus.isScanning() != scan_)
        focus.setScanning(scan_);
}
