/*
 * Turns the bytes of a level file into a level. The first byte selects JSON directly; other data
 * is inflated into the scratch buffer and read as an archive, with JSON as the fallback when
 * inflating fails. Both paths load a reused reader, hand it to the one LevelParser and release the
 * reader at the end, so a nested read through the same object would overwrite the data in use.
 */
#include "match3/level/LevelGenericParser.h"

#include <optional>
#include <string>
#include <utility>

#include "data/Zlib.h"
#include "error/Error.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/LevelParser.h"
#include "serialize/JsonParser.h"

namespace match3 {

namespace {

// A zlib stream has 8 in the low four bits of its first byte and this value has 11, so the two
// encodings cannot be confused.
constexpr uint8_t kSourceStart = 0x7B;  // "{"

[[noreturn]] void unknownFormat() {
    throw LevelDataError("unknown_format", "unknown file format");
}

// Releases a reader when the read through it ends, however it ends.
template <class Reader>
class Release {
public:
    explicit Release(Reader& reader) : reader_(reader) {}
    Release(const Release&) = delete;
    Release& operator=(const Release&) = delete;
    ~Release() { reader_.finalize(); }

private:
    Reader& reader_;
};

}  // namespace

LevelGenericParser& LevelGenericParser::Instance() {
    static LevelGenericParser* instance = new LevelGenericParser();
    return *instance;
}

LevelGenericParser::LevelGenericParser() = default;

LevelGenericParser::~LevelGenericParser() = default;

LevelParser& LevelGenericParser::parser() {
    if (!parser_)
        parser_ = std::make_unique<LevelParser>();
    return *parser_;
}

std::string_view LevelGenericParser::parseData(Level& level, const kestrel::ByteArray& data) {
    if (data.byteAt(0) == kSourceStart)
        return readSource(level, data);
    try {
        scratch_ = kestrel::Zlib::uncompress(data, MAX_INFLATED_SIZE);
    } catch (const kestrel::ZlibLimitError&) {
        // The limit error is handled ahead of the general one, so an oversized archive is reported
        // as such and not retried as source.
        throw LevelDataError("data_too_large", "level data inflates beyond the limit of " +
                                                   std::to_string(MAX_INFLATED_SIZE) + " bytes");
    } catch (const kestrel::Error&) {
        // JSON that starts with white space, for example, gets here, since its first byte is not
        // the brace.
        return readSource(level, data);
    }
    return readCompressed(level);
}

std::string_view LevelGenericParser::readCompressed(Level& level) {
    scratch_.setPosition(0);
    archive_.setData(scratch_);
    Release release(archive_);
    // Checked before the level is handed on, so a foreign archive leaves it unchanged.
    if (archive_.readString("format", std::nullopt) != LevelParser::FORMAT)
        unknownFormat();
    parser().readArchive(level, archive_);
    return TYPE_COMPRESSED;
}

std::string_view LevelGenericParser::readSource(Level& level, const kestrel::ByteArray& data) {
    kestrel::Value root;
    try {
        root = kestrel::JsonParser::parse(data.view());
    } catch (const kestrel::Error&) {
        unknownFormat();
    }
    object_.setSource(std::move(root));
    Release release(object_);
    parser().readSource(level, object_);
    return TYPE_SOURCE;
}

}  // namespace match3
