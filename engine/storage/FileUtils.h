// Where files are: the asset search path (pictures, sounds, fonts by name) and the
// writable directory (settings, database, screenshots).
//
// Defaults: assets from $QUENNET_ASSETS, else "assets" beside the executable, else
// "../share/quennet/assets" beside it, else the source tree's assets; the writable directory
// from $QUENNET_DATA_DIR, else the user's data directory (created when missing).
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

    // Back to the defaults above (tests).
    void reset();

  private:
    FileUtils();
    void applyDefaults();

    mutable std::string writablePath_;
    std::vector<std::string> searchPaths_;
};

}  // namespace engine
