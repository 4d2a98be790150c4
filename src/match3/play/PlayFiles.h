#pragma once
// Reading what a headless play needs from files: a level in either encoding and the engine
// configuration record. Failures raise PlayFileError naming the file and what was wrong.

#include <memory>
#include <stdexcept>
#include <string>

namespace match3 {

class EngineConstants;
class Level;

class PlayFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PlayFiles {
public:
    // The level of a ".match3" file, source or compressed; the encoding read goes to
    // `encoding` when given. A file that starts as either encoding but is cut short or
    // damaged is called "a damaged level"; an error raised in a cell names the cell.
    static std::unique_ptr<Level> ReadLevel(const std::string& path,
                                            std::string* encoding = nullptr);
    static std::unique_ptr<EngineConstants> ReadConstants(const std::string& path);
    // The SHA-1 of the file's bytes in lower-case hexadecimal: the hash a level reference
    // names its version by.
    static std::string FileHash(const std::string& path);

    // A file of the tree (such as "data/engine_constants.json"): as given when it is there
    // relative to the working folder, else in the tree of the running program (the build
    // folder sits in the tree), else as given, so that the error names it.
    static std::string TreeFile(const std::string& relative, const char* argv0);

    // "PATH: no such file" for a file that does not exist, else "PATH: cannot open the file
    // (the system's reason)".
    static std::string CannotOpen(const std::string& path, int error);

private:
    static std::string ReadAll(const std::string& path);
};

}  // namespace match3
