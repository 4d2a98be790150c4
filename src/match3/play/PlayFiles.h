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

private:
    static std::string ReadAll(const std::string& path);
};

}  // namespace match3
