/*
 * Scans the index text once, line by line, checking the hash and path of each line before adding
 * one shared record to both the directory tree and the path map. A problem stops the scan with an
 * error carrying the line number and the byte where that line starts, which Parse logs and passes
 * on.
 */
#include "vfs/index/IndexFileParser.h"

#include <vector>

#include "error/Error.h"
#include "log/Logger.h"
#include "utils/Utf16.h"

namespace kestrel {

namespace {

class LineError : public Error {
public:
    LineError(const std::string& what, size_t line, size_t offset)
        : Error(what + " at line " + std::to_string(line) + " (byte " + std::to_string(offset) +
                ")") {}
};

void ParseLines(std::string_view data, IndexMap& index, IndexDirectoryRecord& root) {
    size_t pos = 0;
    size_t line = 1;
    while (pos < data.size()) {
        const size_t lineStart = pos;
        // Stops at the blank or the line end, whichever comes first, so a line without a blank
        // cannot borrow one from the next line.
        const size_t blank = data.find_first_of(" \r\n", pos);
        if (blank == std::string_view::npos)
            return;  // a trailing fragment without a blank
        if (data[blank] != ' ')
            throw LineError("broken index file", line, lineStart);
        // A line that starts with a blank gives an empty hash, which the length check below
        // refuses.
        const std::string_view hash = data.substr(pos, blank - pos);
        pos = blank + 1;
        size_t end = data.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = data.size();
        const std::string_view path = data.substr(pos, end - pos);

        if (!IndexFileParser::IsContentHash(hash))
            throw LineError("index entry has no 40-digit lower-case hex hash", line, lineStart);
        if (!Utf16::IsValidUtf8(path))
            throw LineError("index entry path is not UTF-8", line, lineStart);
        // Holds at least one part, even for an empty path, so parts.back() below is valid.
        std::vector<std::string_view> parts;
        for (size_t partStart = 0;;) {
            const size_t slash = path.find('/', partStart);
            const std::string_view part =
                path.substr(partStart, slash == std::string_view::npos ? std::string_view::npos
                                                                       : slash - partStart);
            if (part == "." || part == "..")
                throw LineError("index entry path has a '.' or '..' part", line, lineStart);
            parts.push_back(part);
            if (slash == std::string_view::npos)
                break;
            partStart = slash + 1;
        }

        IndexDirectoryRecord* dir = &root;
        try {
            // All parts but the last are directories: "a/b/c.txt" enters "a", then "b", and puts
            // "c.txt" there.
            for (size_t i = 0; i + 1 < parts.size(); ++i)
                dir = &dir->cd(parts[i]);
            auto record = std::make_shared<const IndexFileRecord>(
                IndexFileRecord{std::string(hash), std::string(path)});
            // The tree goes first because put raises on a repeated name, whereas emplace would
            // silently keep the older record.
            dir->put(parts.back(), record);
            index.emplace(std::string(path), std::move(record));
        } catch (const LineError&) {
            throw;
        } catch (const Error& e) {
            // Errors from the tree name the conflicting node but know nothing of the line, so the
            // position is added here.
            throw LineError(e.message(), line, lineStart);
        }

        // Takes CR LF as one line end, and a lone CR or LF as one too, which keeps the line count
        // right for each form.
        pos = end;
        if (pos < data.size() && data[pos] == '\r')
            ++pos;
        if (pos < data.size() && data[pos] == '\n')
            ++pos;
        ++line;
    }
}

}  // namespace

bool IndexFileParser::IsContentHash(std::string_view hash) {
    if (hash.size() != HASH_LENGTH)
        return false;
    for (char c : hash)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

void IndexFileParser::Parse(const ByteArray& bytes, IndexMap& index, IndexDirectoryRecord& root) {
    try {
        ParseLines(bytes.view(), index, root);
    } catch (const Error& e) {
        Log.error("indexfile", "Parse error: $(err)", Record{{"err", e.message()}});
        throw;
    }
}

}  // namespace kestrel
