#include "match3/play/PlayFiles.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "match3/engine/EngineConstants.h"
#include "match3/level/Level.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/LevelGenericParser.h"
#include "serialize/JsonParser.h"
#include "utils/ByteArray.h"
#include "utils/ObjectUtil.h"

namespace match3 {

std::string PlayFiles::ReadAll(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw PlayFileError(path + ": is a directory, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw PlayFileError(path + ": cannot open the file");
    // A failed read may be reported by throwing.
    try {
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.bad())
            return bytes;
    } catch (const std::exception&) {
    }
    throw PlayFileError(path + ": cannot read the file");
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
        std::string where;
        if (e.cell())
            where = " at " + e.cell()->toString();
        throw PlayFileError(path + ": not a level (" + e.code() + where + "): " + e.what());
    } catch (const std::exception& e) {
        throw PlayFileError(path + ": not a level: " + e.what());
    }
    return level;
}

std::unique_ptr<EngineConstants> PlayFiles::ReadConstants(const std::string& path) {
    const std::string text = ReadAll(path);
    auto constants = std::make_unique<EngineConstants>();
    try {
        constants->parseData(kestrel::ObjectUtil::Slice(kestrel::JsonParser::parse(text)));
    } catch (const std::exception& e) {
        throw PlayFileError(path + ": not an engine configuration: " + e.what());
    }
    return constants;
}

}  // namespace match3
