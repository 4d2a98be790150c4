#pragma once
// Where a play test's result table goes: only for a level file inside the project's
// "data/levels", to the same relative path under the storage folder's "QA" folder, named
// after the level, the local date and time and the record count:
// "QA/world1/level5.2024-3-7 9-05-03 (100).csv", with the bot's name after the count when it
// is not the default one ("(100, best)"). An existing file is never replaced: the name gets
// " 2", " 3", ... before ".csv". The table is written to a temporary file in the same folder
// and renamed into place, so a reader never sees half a table.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace match3 {

class TestResults;
struct TestRunTime;

class TestResultFile {
public:
    // "2024-3-7 9-05-03": minutes and seconds with two digits, the rest without leading zeros.
    static std::string DateText(const TestRunTime& time);
    // The system's local date and time.
    static TestRunTime LocalNow();

    // The file the results of the level would go to, or none when the level lies outside the
    // project's levels (or either path is unusable). A name that would leave the "QA" folder
    // raises std::invalid_argument naming it.
    std::optional<std::filesystem::path> target(const std::string& levelPath, size_t records) const;
    // Writes the table when the level has a target, to the first free name; a failure is logged as
    // the warning "Failed to save results to file: $(e)" of sender "QABot" and gives none.
    std::optional<std::filesystem::path> write(const std::string& levelPath,
                                               const TestResults& results) const;

    // Writes the text through a temporary file renamed into place; raises
    // std::runtime_error naming the path on failure, and leaves no temporary file.
    // Raises what WriteAtomically would for a path it cannot write (a folder, a folder it
    // cannot create, a file it cannot open), before anything is played; creates the folders
    // on the way and leaves no file.
    static void CheckWritable(const std::filesystem::path& path);
    static void WriteAtomically(const std::filesystem::path& path, const std::string& text);

    std::string projectFolder;
    // Empty: the platform's storage folder.
    std::filesystem::path storageFolder;
    // Empty: LocalNow.
    std::function<TestRunTime()> clock;
    // The bot's name in the file name; empty: the default bot, not named.
    std::string finder;
    // A last line after the table (a test stopped early says so); empty: none.
    std::string note;
};

}  // namespace match3
