// SPDX-License-Identifier: GPL-3.0-or-later
// What a grown-up sets on the settings screen: switch play (scanning) and how it keeps time
// and sounds. Kept in a file of its own in the data folder, "GrownUpSettings.txt", one
// "key=value" line each, apart from the game's key-value store. It is read at start and
// written whole (crash-safe) after every change.
//
// A file that cannot be read as such (a line without "=", a value out of range, too large,
// not a regular file) is ignored with one log line: the defaults are used, and the next
// change writes a sound file over it. Keys it does not know are kept as they are.
#pragma once

#include <map>
#include <string>

class GrownUpSettings {
  public:
    static constexpr const char* kFileName = "GrownUpSettings.txt";
    static constexpr int kMinScanIntervalMs = 1000;
    static constexpr int kMaxScanIntervalMs = 5000;
    static constexpr int kMaxAcceptDelayMs = 2000;

    static GrownUpSettings& shared();

    bool isScanOn() const { return scan_; }
    int getScanIntervalMs() const { return scanIntervalMs_; }
    bool isScanGroupsOn() const { return groups_; }
    int getAcceptDelayMs() const { return acceptDelayMs_; }
    bool isScanVoiceOn() const { return voice_; }
    bool isScanTicksOn() const { return ticks_; }

    // Each setter clamps, writes the file and returns at once when nothing changed.
    void setScanOn(bool on);
    void setScanIntervalMs(int ms);
    void setScanGroupsOn(bool on);
    void setAcceptDelayMs(int ms);
    void setScanVoiceOn(bool on);
    void setScanTicksOn(bool on);

    // A value of another owner (an entry added to the settings screen): "" when never set.
    std::string getString(const std::string& key) const;
    void setString(const std::string& key, const std::string& value);

    // Hands the scanning values to the engine's focus (at start, and when the screen closes).
    void apply() const;

    // Reads the file again from the current data folder (start, tests' restarts).
    void reload();
    std::string getFilePath() const;

  private:
    GrownUpSettings() = default;
    void setDefaults();
    bool parse(const std::string& content);
    void save();

    bool scan_ = false;
    int scanIntervalMs_ = 1500;
    bool groups_ = false;
    int acceptDelayMs_ = 300;
    bool voice_ = true;
    bool ticks_ = true;
    std::map<std::string, std::string> others_;
    bool writeFailureLogged_ = false;
};
