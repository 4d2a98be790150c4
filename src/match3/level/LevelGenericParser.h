#pragma once
// Recognises which encoding a level file's bytes are in, decodes them and reads them into a
// Level through its LevelParser. A file whose first byte is "{" is source (JSON); any other
// is taken as a zlib stream of the tagged archive, and read as source when it does not
// inflate. Inflating is capped at MAX_INFLATED_SIZE: a file that inflates beyond it fails
// with LevelDataError "data_too_large" and leaves the level unchanged.
//
// One object serves one read at a time; the parser objects, readers and scratch buffer are
// made once and reused. Level and the editor own objects of their own, so a read through
// one never disturbs another.

#include <cstddef>
#include <memory>
#include <string_view>

#include "serialize/ReadBinaryArchive.h"
#include "serialize/ReadObject.h"
#include "utils/ByteArray.h"

namespace match3 {

class Level;
class LevelParser;

class LevelGenericParser {
public:
    static constexpr std::string_view TYPE_COMPRESSED = "compressed";
    static constexpr std::string_view TYPE_SOURCE = "source";
    static constexpr size_t MAX_INFLATED_SIZE = 64u * 1024u * 1024u;

    // The shared parser.
    static LevelGenericParser& Instance();

    LevelGenericParser();
    LevelGenericParser(const LevelGenericParser&) = delete;
    LevelGenericParser& operator=(const LevelGenericParser&) = delete;
    ~LevelGenericParser();

    // Reads the whole buffer, from offset 0 to its length, into the level and answers
    // TYPE_COMPRESSED or TYPE_SOURCE. Only the buffer's position may change. An empty
    // buffer raises the buffer's RangeError; input that is neither JSON nor an archive with
    // the level format tag raises LevelDataError "unknown_format"; both leave the level
    // unchanged, as do failures of the archive reader before the tree is read. Any later
    // failure leaves the level reset and partly read.
    std::string_view parseData(Level& level, const kestrel::ByteArray& data);

private:
    LevelParser& parser();
    std::string_view readCompressed(Level& level);
    std::string_view readSource(Level& level, const kestrel::ByteArray& data);

    std::unique_ptr<LevelParser> parser_;
    kestrel::ReadBinaryArchive archive_;
    kestrel::ReadObject object_;
    kestrel::ByteArray scratch_;
};

}  // namespace match3
