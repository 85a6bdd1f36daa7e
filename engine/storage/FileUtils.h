// SPDX-License-Identifier: GPL-3.0-or-later
// Where files are: the asset search path (pictures, sounds, fonts by name) and the
// writable directory (settings, database, screenshots).
//
// Defaults, from the program's AppIdentity (<PREFIX> its envPrefix, <name> its name): assets
// from $<PREFIX>ASSETS, else "assets" beside the executable, else "../share/<name>/assets"
// beside it, else the identity's built-in folders; the writable directory from
// $<PREFIX>DATA_DIR, else the user's data directory (created when missing).
#pragma once

#include <string>
#include <vector>

namespace engine {

class FileUtils {
  public:
    static FileUtils& shared();

    // Always ends with '/'.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);  // created when missing

    const std::vector<std::string>& getSearchPaths() const;
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);

    // Full path of an asset, or "" when no search path holds it. Absolute paths are kept.
    std::string fullPathForFilename(const std::string& name) const;
    // A font: the file itself, or a name without extension resolved to NAME.ttf / NAME.otf.
    std::string fullPathForFont(const std::string& fontName) const;
    bool isFileExist(const std::string& path) const;

    // Files the game writes (settings, progress, screenshots) ----------------
    // None of these follows a symlink in place of the file, and none blocks on a FIFO or
    // a device: the data folder's files are ours, and anything else there is set aside.
    enum class ReadStatus { Missing, Read, NotRegular, TooLarge, Unreadable };
    // Reads a regular file of at most maxBytes whole (checked after opening).
    static ReadStatus readRegularFile(const std::string& path, size_t maxBytes,
                                      std::string& content);
    // Replaces path so that a crash leaves the old file or the new one: a temporary file with
    // a name of its own, created exclusively beside it, fsync, rename, fsync of the folder.
    // False with errno set on failure (a short write counts as one); no temporary is left.
    static bool replaceFileDurably(const std::string& path, const std::string& data);
    // replaceFileDurably for a file the player names (a screenshot): an existing target that
    // is not a regular file (a device, a FIFO, a folder, a link) is left alone, never renamed
    // over: false with errno EEXIST.
    static bool replaceRegularFile(const std::string& path, const std::string& data);
    // True when path is missing or a regular file (not through a link): what
    // replaceRegularFile may replace.
    static bool isReplaceable(const std::string& path);
    // Removes the temporaries replaceFileDurably left in `folder` when a process was killed
    // mid-write (those of processes no longer running). The number removed.
    static int removeStaleTemporaries(const std::string& folder);
    // Writes a new file at path, never through a symlink; a failed or short write removes
    // what was written. False with errno set on failure.
    static bool writeNewFile(const std::string& path, const std::string& data);
    // True when something other than a regular file or a folder is at path (a symlink,
    // even to a regular file, a FIFO, a socket, a device).
    static bool isSpecialFile(const std::string& path);
    // Renames path to "<path>.damaged-<unix time>", adding "-2", "-3"... when a copy of that
    // name exists, never over one. The new file name (without folder), or "" on failure.
    static std::string setAside(const std::string& path);

    // Back to the defaults above (tests).
    void reset();

    // The user's home folder: $HOME, else the account's from the password database (a
    // service or `env -i` runs without HOME); "" when neither is known. Ends with '/'.
    static std::string homeFolder();

  private:
    FileUtils();
    void applyDefaults();

    mutable std::string writablePath_;
    std::vector<std::string> searchPaths_;
};

}  // namespace engine
