#pragma once

#include "tessel/core/Noncopyable.h"

#include <string>
#include <vector>

namespace tessel
{
#ifdef _WIN32
constexpr const char* DIRECTORY_SEPARATOR = "\\";
#else
constexpr const char* DIRECTORY_SEPARATOR = "/";
#endif

// Turns bare data-file names into paths: the working directory first, then each resource
// directory, then the executable's own folder and its resource directories, so that the game
// finds its data wherever it is started from.
class FileSystem : public Noncopyable
{
public:
    virtual ~FileSystem() = default;

    void addResourcePath(const std::string& directory);
    const std::vector<std::string>& getResourcePaths() const { return resourcePaths; }

    // The full path of an existing regular file, or "". A folder, pipe or device found on the way
    // is passed over with one line.
    std::string getPath(const std::string& filename) const;

    // Creates <data home>/<developer>/<application> if needed and returns it (no trailing separator).
    static std::string getSaveDirectory(const std::string& developer, const std::string& application);
    // Makes a folder and every missing folder above it (UTF-8 path, either separator). A folder
    // that cannot be made shows later, when something is written into it.
    static void createDirectories(const std::string& path);
    static std::string getExtension(const std::string& path);
    // Tools write absolute paths such as "D:\\art\\hero.png" or "/home/art/hero.png" into data
    // files; only the last component means anything here. Other names come back unchanged.
    static std::string getLocalName(const std::string& name);
    // A file name written inside a data file, kept inside the resource folders: an absolute path
    // keeps its last component (getLocalName); a name with a ".." component is refused, "" with a
    // line naming `dataFile`, the data file that wrote it.
    static std::string getContainedName(const std::string& name, const std::string& dataFile);
    static bool isRegularFile(const std::string& path);
    // Removes the temporary files that crash-safe writes killed half-way left in a folder: only
    // regular files named "<own name>.tmp-<process id>-<count>", with <own name> one of ownNames
    // (the files the caller writes there) and a process that no longer runs, so the folder's other
    // files and another program writing there keep theirs. Returns the names removed.
    static std::vector<std::string> removeStrayTemporaries(const std::string& folder,
                                                           const std::vector<std::string>& ownNames);
    // Moves a file to the path aside, replacing a file there. False with the system's reason when
    // it stays where it is.
    static bool moveAside(const std::string& path, const std::string& aside, std::string* reason = nullptr);
    // The process id in a temporary file's name, or 0 when the name is not one.
    static unsigned long getTemporaryOwner(const std::string& name);

private:
    std::vector<std::string> searchFolders() const;

    std::vector<std::string> resourcePaths;
};
} // namespace tessel
