#pragma once
// Reads the content index: lines of a hash, one blank and a path relative to the content root
// (blanks in the path kept), ended by CR LF, LF, CR or the end of the data; a last fragment
// without a blank is ignored. The hash is the lower-case hexadecimal SHA-1 of the file's
// bytes (40 digits); the path is cut at "/" into directories and the file's name.
//
// An empty line, a line without a blank, a malformed hash, a path with a "." or ".." part, a
// path that is not UTF-8, and a name that is both a file and a directory (or twice a file) stop
// the parse with an error naming the line and its byte offset; it is logged (sender
// "indexfile") and raised. Records added before the stop stay.

#include <map>
#include <string>

#include "utils/ByteArray.h"
#include "vfs/index/IndexRecords.h"

namespace kestrel {

using IndexMap = std::map<std::string, std::shared_ptr<const IndexFileRecord>, std::less<>>;

struct IndexFileParser {
    static constexpr size_t HASH_LENGTH = 40;

    // Parses the whole buffer from its start into index (by path as written) and the tree.
    static void Parse(const ByteArray& bytes, IndexMap& index, IndexDirectoryRecord& root);
    // Whether a text is a hash of the index's form.
    static bool IsContentHash(std::string_view hash);
};

}  // namespace kestrel
