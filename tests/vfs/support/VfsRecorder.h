/*
 * Turns file system traffic into plain strings, so that a test can compare a whole sequence of
 * events at once. VfsRecorder is passed in as the callback, appends to one log in arrival order,
 * and joined() flattens that log. NotingVfs stands on the other side: it takes the requests, logs
 * them and never invokes the callback, so a recorder handed to it gets no lines. Neither class
 * clears its state, so a reused object adds to its earlier entries.
 */
#pragma once
// A receiver of every file system callback that writes one line per call, and a file system
// that only notes which operation reached it with which path.

#include <string>
#include <vector>

#include "vfs/IVirtualFileSystem.h"

namespace vfs_testing {

class VfsRecorder : public kestrel::IVFSReadFileCallback,
                    public kestrel::IVFSReadDirectoryCallback,
                    public kestrel::IVFSQueryFileStatsCallback {
public:
    // Shared by all three callback interfaces. Lines such as "begin" and "end" don't say which
    // kind of operation sent them, so use separate recorders where that matters.
    std::vector<std::string> lines;
    // Cancels the listing inside the n-th Cursor call (1-based); 0: never.
    int cancelAtCursor = 0;
    // Every record handed to Cursor, by address, and clones of them.
    std::vector<const kestrel::VFSFileStats*> cursorRecords;
    // Entry i comes from the same call as cursorRecords[i]. Read contents from here after the
    // callback has returned; the raw pointers don't keep their records alive.
    std::vector<kestrel::VFSFileStats> kept;

    // An empty log gives "", and the two lines "begin" and "end" give "begin | end".
    std::string joined() const {
        std::string out;
        for (const auto& l : lines)
            out += (out.empty() ? "" : " | ") + l;
        return out;
    }

    void onReadFileBegin(kestrel::IVFSReadFileOperation&) override { lines.push_back("begin"); }
    void onReadFileNotFound(kestrel::IVFSReadFileOperation&) override {
        lines.push_back("not found");
    }
    void onReadFileCanceled(kestrel::IVFSReadFileOperation&) override {
        lines.push_back("canceled");
    }
    void onReadFileError(kestrel::IVFSReadFileOperation&, const kestrel::KestrelError& e) override {
        lines.push_back("error " + e.toString());
    }
    void onReadFileReady(kestrel::IVFSReadFileOperation&, const kestrel::ByteArray& d) override {
        // The quotes keep an empty result visible, as ready ''.
        lines.push_back("ready '" + d.toString() + "'");
    }
    void onReadFileEnd(kestrel::IVFSReadFileOperation&) override { lines.push_back("end"); }

    void onReadDirectoryBegin(kestrel::IVFSReadDirectoryOperation&) override {
        lines.push_back("begin");
    }
    void onReadDirectoryNotFound(kestrel::IVFSReadDirectoryOperation&) override {
        lines.push_back("not found");
    }
    void onReadDirectoryCanceled(kestrel::IVFSReadDirectoryOperation&) override {
        lines.push_back("canceled");
    }
    void onReadDirectoryError(kestrel::IVFSReadDirectoryOperation&,
                              const kestrel::KestrelError& e) override {
        lines.push_back("error " + e.toString());
    }
    void onReadDirectoryCursor(kestrel::IVFSReadDirectoryOperation& op,
                               const kestrel::VFSFileStats& s) override {
        lines.push_back("cursor " + s.kind + " " + s.name);
        cursorRecords.push_back(&s);
        kept.push_back(s.clone());
        // The record is already stored, so the size is this call's 1-based number: with
        // cancelAtCursor = 2, the first call compares 1 and goes on, the second compares 2 and
        // cancels. The size is at least 1 here, so 0 never matches. The count runs on across
        // listings if the recorder is reused.
        if (static_cast<int>(cursorRecords.size()) == cancelAtCursor)
            op.cancel();
    }
    void onReadDirectoryEnd(kestrel::IVFSReadDirectoryOperation&) override {
        lines.push_back("end");
    }

    void onQueryFileStatsBegin(kestrel::IVFSQueryFileStatsOperation&) override {
        lines.push_back("begin");
    }
    void onQueryFileStatsCanceled(kestrel::IVFSQueryFileStatsOperation&) override {
        lines.push_back("canceled");
    }
    void onQueryFileStatsError(kestrel::IVFSQueryFileStatsOperation&,
                               const kestrel::KestrelError& e) override {
        lines.push_back("error " + e.toString());
    }
    void onQueryFileStatsReady(kestrel::IVFSQueryFileStatsOperation&,
                               const kestrel::VFSFileStats& s) override {
        lines.push_back("stats " + s.kind + " '" + s.name + "' " +
                        std::to_string(s.modificationTime));
    }
    void onQueryFileStatsEnd(kestrel::IVFSQueryFileStatsOperation&) override {
        lines.push_back("end");
    }
};

// The name appears only in resolved strings, not in calls, so with several instances look at each
// one's own log.
class NotingVfs : public kestrel::IVirtualFileSystem {
public:
    explicit NotingVfs(std::string name) : name_(std::move(name)) {}
    std::vector<std::string> calls;

    void readFile(const kestrel::Path& p, kestrel::IVFSReadFileCallback&) override {
        calls.push_back("read " + p.toString());
    }
    void readDirectory(const kestrel::Path& p, kestrel::IVFSReadDirectoryCallback&) override {
        calls.push_back("list " + p.toString());
    }
    void queryFileStats(const kestrel::Path& p, kestrel::IVFSQueryFileStatsCallback&) override {
        calls.push_back("stats " + p.toString());
    }
    // Always yields a value and leaves calls untouched. With the name "a" and a path printed as
    // "/x" this gives "a:/x", while resolveNativePath gives "a!/x", so the separator shows which
    // method answered.
    std::optional<std::string> resolveURI(const kestrel::Path& p) override {
        return name_ + ":" + p.toString();
    }
    std::optional<std::string> resolveNativePath(const kestrel::Path& p) override {
        return name_ + "!" + p.toString();
    }

private:
    std::string name_;
};

}  // namespace vfs_testing
