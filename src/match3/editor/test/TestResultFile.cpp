/*
 * Saves the results of a play test as a CSV file in the storage folder's "QA" folder, mirroring
 * the level's place below the project's "data/levels". write drives it: target works out the path,
 * reserveUnique claims a free name by creating an empty file, and WriteAtomically replaces that
 * file with the full text. A level outside the project's levels simply gets no file. Other
 * failures are thrown by the helpers and end as a logged warning in write, so they do not fail the
 * test itself.
 */
#include "match3/editor/test/TestResultFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "data/Value.h"
#include "log/Logger.h"
#include "match3/editor/test/TestResults.h"
#include "match3/editor/test/TestRunner.h"
#include "platform/StorageFolder.h"

namespace match3 {

namespace fs = std::filesystem;

namespace {

// The path with symbolic links and dot parts resolved, or none when it does not exist.
std::optional<fs::path> existing(const fs::path& path) {
    std::error_code error;
    // canonical fails for a path that does not exist; the error code form turns that into none
    // instead of an exception.
    fs::path resolved = fs::canonical(path, error);
    if (error)
        return std::nullopt;
    return resolved;
}

// Whether the path lies strictly inside the folder, both already resolved.
bool inside(const fs::path& path, const fs::path& folder) {
    // Compares the paths part by part without touching the disk: "/a/b/c" in "/a/b" gives "c", the
    // folder itself gives ".", and "/a/bc" gives "../bc", which a plain prefix comparison would
    // have let through.
    const fs::path relative = path.lexically_relative(folder);
    if (relative.empty() || relative == ".")
        return false;
    for (const fs::path& part : relative) {
        if (part == "..")
            return false;
    }
    return true;
}

std::string twoDigits(int32_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

std::string TestResultFile::DateText(const TestRunTime& t) {
    // Only minutes and seconds are padded: hour 9, minute 5 and second 2 give "9-05-02".
    return std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day) +
           " " + std::to_string(t.hour) + "-" + twoDigits(t.minute) + "-" + twoDigits(t.second);
}

TestRunTime TestResultFile::LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    TestRunTime t;
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    return t;
}

// None means that the level gets no result file: it has no absolute path, does not exist or lies
// outside the project's levels. A path that cannot be used for the result is thrown as
// invalid_argument instead.
std::optional<fs::path> TestResultFile::target(const std::string& levelPath, size_t records) const {
    if (levelPath.empty() || projectFolder.empty())
        return std::nullopt;
    const fs::path given(levelPath);
    if (!given.is_absolute())
        return std::nullopt;
    // Both sides are resolved first, so a level reached through a link is judged by where it
    // really lies.
    const std::optional<fs::path> level = existing(given);
    const std::optional<fs::path> levels = existing(fs::path(projectFolder) / "data" / "levels");
    std::error_code error;
    if (!level || !levels || !fs::is_regular_file(*level, error) ||
        !fs::is_directory(*levels, error) || !inside(*level, *levels))
        return std::nullopt;

    // The folders below "levels" are kept: "a/b.match3" with 10 records becomes "a/b.", the date
    // text and " (10).csv", or " (10, " and the finder's text before the closing bracket when a
    // finder is set.
    fs::path relative = level->lexically_relative(*levels);
    std::string name = relative.filename().string();
    const std::string extension = ".match3";
    // The length is checked first because the subtraction would wrap around for a name shorter
    // than the extension.
    if (name.size() >= extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        name.resize(name.size() - extension.size());
    const TestRunTime now = clock ? clock() : LocalNow();
    name += "." + DateText(now) + " (" + std::to_string(records) +
            (finder.empty() ? "" : ", " + finder) + ").csv";
    relative.replace_filename(name);
    for (const fs::path& part : relative) {
        const std::string text = part.string();
        if (text.empty() || text == "." || text == ".." || text.find('/') != std::string::npos)
            throw std::invalid_argument("result file name '" + relative.generic_string() +
                                        "' has a part '" + text + "' that is not a plain name");
    }

    const fs::path storage =
        storageFolder.empty() ? kestrel::platform::StorageFolder::path() : storageFolder;
    // weakly_canonical resolves the part of the path that exists and keeps the rest, so "QA" need
    // not have been created yet.
    const fs::path qa = fs::weakly_canonical(storage / "QA", error);
    if (error)
        throw std::invalid_argument("storage folder '" + storage.string() + "' is not usable");
    const fs::path file = qa / relative;
    // A folder on the way that is a link elsewhere must not carry the file out of "QA".
    const fs::path resolved = fs::weakly_canonical(file, error);
    if (error || !inside(resolved, qa))
        throw std::invalid_argument("result file '" + file.string() +
                                    "' would lie outside the QA folder " + qa.string());
    return resolved;
}

namespace {

// Creates the folders on the way to the file; a bare file name lies in the working folder,
// which is there already.
void makeParent(const fs::path& path) {
    const fs::path parent = path.parent_path();
    if (parent.empty())
        return;
    std::error_code error;
    // Folders that are already there are no error.
    fs::create_directories(parent, error);
    if (error)
        throw std::runtime_error("cannot create folder " + parent.string() + ": " +
                                 error.message());
}

}  // namespace

// Tries out the write ahead of time by opening the same ".part" file that WriteAtomically uses,
// without touching the target's content. Missing folders on the way are created and stay.
void TestResultFile::CheckWritable(const fs::path& path) {
    std::error_code error;
    if (path.empty())
        throw std::runtime_error("the result table needs a file name");
    // Has to be asked separately: the ".part" file beside a folder could be opened, and only the
    // final rename would fail.
    if (fs::is_directory(path, error))
        throw std::runtime_error("cannot write " + path.string() + ": it is a folder");
    makeParent(path);
    const fs::path temporary = path.string() + ".part";
    // Must be asked before the open, which creates the file. A ".part" file that was already there
    // keeps its content, thanks to append mode, and is not removed.
    const bool existed = fs::exists(temporary, error);
    const bool opened = std::ofstream(temporary, std::ios::binary | std::ios::app).is_open();
    if (!existed)
        fs::remove(temporary, error);
    if (!opened)
        throw std::runtime_error("cannot write " + path.string());
}

// The text goes to a ".part" file in the target's own folder, so the rename stays within one file
// system and replaces the target in one step; a reader sees the old file or the complete new one.
void TestResultFile::WriteAtomically(const fs::path& path, const std::string& text) {
    std::error_code error;
    makeParent(path);
    const fs::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffered bytes, so an error such as a full disk may show up only
        // here; the stream is therefore checked after it. A failed open ends in the same check.
        out.close();
        if (!out) {
            fs::remove(temporary, error);
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    fs::rename(temporary, path, error);
    if (error) {
        // A second error code keeps the removal from overwriting the rename's error, which the
        // message below reports.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw std::runtime_error("cannot rename " + temporary.string() + " to " + path.string() +
                                 ": " + error.message());
    }
}

namespace {

// The first of "NAME.csv", "NAME 2.csv", "NAME 3.csv", ... that no file has, taken by creating
// it empty: two tests that finish in the same second (in two processes too) get a file each.
fs::path reserveUnique(const fs::path& file) {
    makeParent(file);
    const std::string stem = file.stem().string();
    const std::string extension = file.extension().string();
    for (int32_t n = 1;; ++n) {
        const fs::path candidate =
            n == 1 ? file : file.parent_path() / (stem + " " + std::to_string(n) + extension);
        // O_EXCL makes the check and the creation one step, so of two processes trying the same
        // name only one succeeds and the other goes on to the next number.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        // Only a taken name is worth another try; any other error, or the thousandth name being
        // taken too, ends the search.
        if (errno != EEXIST || n >= 1000)
            throw std::runtime_error("cannot create " + candidate.string() + ": " +
                                     std::strerror(errno));
    }
}

}  // namespace

// Returns the file written, whose name may carry a number that target did not give it, or none
// both when no file is wanted and when saving failed; only a failure is logged.
std::optional<fs::path> TestResultFile::write(const std::string& levelPath,
                                              const TestResults& results) const {
    try {
        const std::optional<fs::path> named = target(levelPath, results.results.size());
        if (!named)
            return std::nullopt;
        std::string text = results.toCSV();
        // The line break is added only between the table and the note, so a note on its own does
        // not start with an empty line.
        if (!note.empty())
            text += (text.empty() ? "" : "\n") + note;
        const fs::path file = reserveUnique(*named);
        try {
            WriteAtomically(file, text);
        } catch (...) {
            // The reserved file is still empty here; left behind, it would look like a result and
            // keep its name taken. The exception then goes on to the outer handler, which logs it.
            std::error_code ignored;
            fs::remove(file, ignored);
            throw;
        }
        return file;
    } catch (const std::exception& e) {
        kestrel::Log.warning("QABot", "Failed to save results to file: $(e)",
                             kestrel::Record{{"e", std::string(e.what())}});
        return std::nullopt;
    }
}

}  // namespace match3
