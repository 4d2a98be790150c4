#include "match3/play/PlayFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "crypto/SHA1.h"
#include "data/Zlib.h"
#include "match3/engine/EngineConstants.h"
#include "match3/level/Level.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/LevelGenericParser.h"
#include "serialize/JsonParser.h"
#include "utils/ByteArray.h"

namespace match3 {

namespace {

// "at cell (row,column)" for an error raised in a cell, else nothing.
std::string cellOf(const std::exception& e) {
    const std::optional<CellPosition> cell = CellErrorPosition::Of(e);
    return cell ? "at " + cell->toString() : std::string();
}

// The two bytes of a zlib stream header: deflate, and a check value over both.
bool zlibHeader(const std::string& bytes) {
    if (bytes.size() < 2)
        return false;
    const auto first = static_cast<uint8_t>(bytes[0]);
    const auto second = static_cast<uint8_t>(bytes[1]);
    return (first & 0x0F) == 8 && (first * 256 + second) % 31 == 0;
}

// The parser calls bytes that neither inflate nor parse an unknown format; bytes that start
// as one of the two encodings are a level that was cut short or damaged, and say so.
void throwIfDamaged(const std::string& path, const std::string& bytes) {
    try {
        if (bytes[0] == '{')
            kestrel::JsonParser::parse(bytes);
        else if (zlibHeader(bytes))
            kestrel::Zlib::uncompress(kestrel::ByteArray::fromString(bytes),
                                      LevelGenericParser::MAX_INFLATED_SIZE);
    } catch (const std::exception& e) {
        throw PlayFileError(
            path + ": a damaged level: the " +
            (bytes[0] == '{' ? "source does not parse" : "compressed data does not inflate") +
            " (" + e.what() + ")");
    }
}

// Bytes that inflate cleanly but whose archive records do not hold together (edited or
// written wrong before they were compressed) are a damaged level as well.
// Compressed bytes that inflate to JSON text: a source level wrapped in zlib, which neither
// encoding is (a compressed level holds the binary archive).
bool wrappedSource(const std::string& bytes) {
    if (bytes[0] == '{' || !zlibHeader(bytes))
        return false;
    try {
        const kestrel::ByteArray inflated = kestrel::Zlib::uncompress(
            kestrel::ByteArray::fromString(bytes), LevelGenericParser::MAX_INFLATED_SIZE);
        return inflated.length() > 0 && inflated.data()[0] == '{';
    } catch (const std::exception&) {
        return false;
    }
}

bool brokenArchive(const std::string& bytes, const std::exception& e) {
    return bytes[0] != '{' && zlibHeader(bytes) &&
           std::string_view(e.what()).rfind("invalid archive: ", 0) == 0;
}

[[noreturn]] void throwDamagedArchive(const std::string& path, const std::exception& e) {
    const std::string cell = cellOf(e);
    throw PlayFileError(path + ": a damaged level: the inflated data is no level archive" +
                        (cell.empty() ? "" : " " + cell) + " (" + e.what() + ")");
}

[[noreturn]] void throwWrappedSource(const std::string& path) {
    throw PlayFileError(path +
                        ": not a level of either encoding: zlib-compressed JSON text (a source "
                        "level is plain JSON; a compressed level is the binary archive)");
}

}  // namespace

std::string PlayFiles::ReadAll(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw PlayFileError(path + ": is a directory, not a file");
    // The C library's stream: a file stream costs more to set up than the level to parse.
    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    const std::unique_ptr<std::FILE, Close> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw PlayFileError(CannotOpen(path, errno));
    std::string bytes;
    char block[16384];
    size_t count;
    while ((count = std::fread(block, 1, sizeof block, file.get())) > 0)
        bytes.append(block, count);
    if (std::ferror(file.get()))
        throw PlayFileError(path + ": cannot read the file");
    return bytes;
}

std::unique_ptr<Level> PlayFiles::ReadLevel(const std::string& path, std::string* encoding) {
    const std::string bytes = ReadAll(path);
    if (bytes.empty())
        throw PlayFileError(path + ": the file is empty");
    auto level = std::make_unique<Level>();
    try {
        const std::string_view type =
            LevelGenericParser().parseData(*level, kestrel::ByteArray::fromString(bytes));
        if (encoding)
            *encoding = std::string(type);
    } catch (const LevelError& e) {
        if (wrappedSource(bytes))
            throwWrappedSource(path);
        if (e.code() == "unknown_format")
            throwIfDamaged(path, bytes);
        if (brokenArchive(bytes, e))
            throwDamagedArchive(path, e);
        const std::string cell = cellOf(e);
        throw PlayFileError(path + ": not a level (" + e.code() + (cell.empty() ? "" : " ") + cell +
                            "): " + e.what());
    } catch (const std::exception& e) {
        if (wrappedSource(bytes))
            throwWrappedSource(path);
        if (brokenArchive(bytes, e))
            throwDamagedArchive(path, e);
        const std::string cell = cellOf(e);
        throw PlayFileError(path + ": not a level" + (cell.empty() ? "" : " (" + cell + ")") +
                            ": " + e.what());
    }
    return level;
}

std::string PlayFiles::CannotOpen(const std::string& path, int error) {
    if (error == ENOENT)
        return path + ": no such file";
    return path + ": cannot open the file (" + std::strerror(error) + ")";
}

std::string PlayFiles::FileHash(const std::string& path) {
    return kestrel::SHA1::hexDigest(ReadAll(path));
}

std::string PlayFiles::TreeFile(const std::string& relative, const char* argv0) {
    std::error_code error;
    if (std::filesystem::exists(relative, error))
        return relative;
    // The running program's own file; the name it was started by when the system has none.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error && argv0)
        program = std::filesystem::canonical(argv0, error);
    if (!error) {
        const std::filesystem::path candidate = program.parent_path().parent_path() / relative;
        if (std::filesystem::exists(candidate, error))
            return candidate.string();
    }
    return relative;
}

std::unique_ptr<EngineConstants> PlayFiles::ReadConstants(const std::string& path) {
    const std::string text = ReadAll(path);
    auto constants = std::make_unique<EngineConstants>();
    try {
        // The parsed tree is this call's own, so it is read as it is, without a copy.
        constants->parseData(kestrel::JsonParser::parse(text));
    } catch (const std::exception& e) {
        throw PlayFileError(path + ": not an engine configuration: " + e.what());
    }
    return constants;
}

}  // namespace match3
