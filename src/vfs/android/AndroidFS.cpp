/*
 * Serves content files from the application package by plugging a package reader into the indexed
 * content store. The source class loads the index, passes its bytes to ParseIndex and later loads
 * single files, checking each against its hash. ParseIndex fills two views of the same records: a
 * flat map by full path and a directory tree. Bad lines are logged and passed over, so one of them
 * does not cost the rest of the index.
 */
#include "vfs/android/AndroidFS.h"

#include <vector>

#include "log/Logger.h"
#include "utils/StringUtils.h"
#include "utils/Utf16.h"

namespace kestrel {

namespace {

// Supplies the base store with index and content bytes. Both kinds of read go through load(), so
// both log their failures the same way.
class PackageContentSource : public IContentSource {
public:
    PackageContentSource(std::shared_ptr<IPackageReader> reader, std::string baseUrl,
                         std::string indexPath)
        : reader_(std::move(reader)),
          baseUrl_(std::move(baseUrl)),
          indexPath_(std::move(indexPath)) {}

    PromisePtr loadIndex() override { return load(indexPath_); }
    void parseIndex(const ByteArray& bytes, IndexMap& index, IndexDirectoryRecord& root) override {
        AndroidFS::ParseIndex(bytes, index, root);
    }
    PromisePtr loadContent(const std::string& relativePath, const std::string& hash,
                           std::function<void(double)>) override {
        // The hash check is chained onto the read, so the promise given out settles with what
        // Verified makes of the bytes, not with the raw bytes.
        return load(relativePath)->then([relativePath, hash](const Value& bytes) {
            return IndexedContentFS::Verified(bytes, hash, relativePath);
        });
    }
    std::optional<std::string> addressOf(const std::string& relativePath) override {
        return StringUtils::JoinWith(baseUrl_, "/", relativePath);
    }

private:
    PromisePtr load(const std::string& path) {
        return reader_->loadFile(path)->then(nullptr, [path](const Value& reason) {
            Log.warning("httpfs", "Failed to load $(url): $(reason)",
                        Record{{"url", path}, {"reason", reason}});
            // Returning a rejected promise keeps the result a failure after logging; a plain value
            // here would turn it into a success.
            return Value(Promise::Reject(reason));
        });
    }

    std::shared_ptr<IPackageReader> reader_;
    std::string baseUrl_;
    std::string indexPath_;
};

// Why an entry cannot be kept, or empty.
std::string Refusal(std::string_view hash, std::string_view path) {
    // The hash is tested first, so a line with several defects is logged with the hash as its
    // reason.
    if (!IndexFileParser::IsContentHash(hash))
        return "no 40-digit lower-case hex hash";
    if (!Utf16::IsValidUtf8(path))
        return "a path that is not UTF-8";
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Leading, trailing and doubled slashes all show up as an empty part: "/a" has one in
        // front, "a/" one at the end.
        if (part.empty() || part == "." || part == "..")
            return "a path with an empty, '.' or '..' part";
        if (slash == std::string_view::npos)
            return "";
        start = slash + 1;
    }
}

}  // namespace

AndroidFS::AndroidFS(std::shared_ptr<IPackageReader> reader, std::string baseUrl,
                     std::string indexPath, bool cacheFileContents)
    : IndexedContentFS(std::make_unique<PackageContentSource>(std::move(reader), std::move(baseUrl),
                                                              std::move(indexPath)),
                       cacheFileContents) {}

void AndroidFS::ParseIndex(const ByteArray& bytes, IndexMap& index, IndexDirectoryRecord& root) {
    const std::string_view text = bytes.view();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        // Trimming comes before the search for a blank, so an indented line does not yield an
        // empty hash.
        const std::string line = StringUtils::Trim(text.substr(pos, end - pos));
        // The break: one of LF CR, CR LF, LF, CR.
        pos = end;
        if (pos < text.size()) {
            const char first = text[pos++];
            // A second break character is swallowed only if it differs from the first. CR LF thus
            // counts as one break, while LF LF counts as two with an empty line between them.
            if (pos < text.size() && text[pos] != first && (text[pos] == '\r' || text[pos] == '\n'))
                ++pos;
        }
        if (line.empty())
            continue;
        const size_t blank = line.find(' ');
        if (blank == std::string::npos) {
            Log.error("index-fs", "Index file format error at line $(line)",
                      Record{{"line", line}});
            continue;
        }
        const std::string hash = line.substr(0, blank);
        const size_t next = line.find(' ', blank + 1);
        // For "ab cd ef" the blanks are at 2 and 5, so the path is the 2 characters "cd" and the
        // rest is ignored. Two blanks in a row give an empty path, which Refusal turns down.
        const std::string path = line.substr(
            blank + 1, next == std::string::npos ? std::string::npos : next - blank - 1);
        if (const std::string why = Refusal(hash, path); !why.empty()) {
            Log.error("index-fs", "Index file entry refused at line $(line): $(reason)",
                      Record{{"line", line}, {"reason", why}});
            continue;
        }
        IndexDirectoryRecord* dir = &root;
        size_t start = 0;
        // Each part before the last slash steps one directory down. For "a/b/c" it enters "a",
        // then "b", and leaves start at 4, so "c" is the name put into the last directory.
        for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
            dir = &dir->cd(std::string_view(path).substr(start, slash - start));
        // The tree and the map share this one immutable record. The tree comes first, so if put()
        // raises, the path is not added to the map.
        auto record = std::make_shared<const IndexFileRecord>(IndexFileRecord{hash, path});
        dir->put(std::string_view(path).substr(start), record);
        index.emplace(path, record);
    }
}

}  // namespace kestrel
