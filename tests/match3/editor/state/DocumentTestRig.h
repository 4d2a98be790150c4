/*
 * Each document test acts on a document wired to a recording listener and compares the returned
 * transcript with an expected string. The fixture puts its own record store in place of the
 * installed one for its lifetime, then puts the earlier store back. Its helpers reduce levels and
 * compressed bytes to source text, so both can be compared as strings.
 */
#pragma once
// The editor document's test rig: a listener that writes one line per report, a memory disk
// under the desktop file system, records in memory and the log captured.

#include <memory>
#include <string>
#include <vector>

#include "match3/editor/EditorScriptCompiler.h"
#include "match3/editor/fs/EditorDesktopFS.h"
#include "match3/editor/state/Document.h"
#include "match3/editor/state/IDocumentListener.h"
#include "match3/level/Level.h"
#include "platform/headless/MemoryLocalFiles.h"
#include "promise/PromiseTestFixture.h"
#include "support/MemoryRecords.h"

namespace editor_testing {

struct ListenerTranscript : match3::IDocumentListener {
    std::vector<std::string> lines;
    // Sync requests are only counted: they add no line to the transcript, and take() does not
    // reset the count.
    int syncRequests = 0;

    void onLevelReload(match3::Level&, bool fromPreviousState) override {
        lines.push_back(fromPreviousState ? "reload previous" : "reload");
    }
    void onDirtyChanged(bool dirty) override { lines.push_back(dirty ? "dirty" : "clean"); }
    void requestSharedObjectSync() override { ++syncRequests; }
    void notifyWorkingPathMissing(const std::string& path) override {
        lines.push_back("missing " + path);
    }
    void notifyWorkingPathChanged(const std::string& path, bool wasDirty) override {
        lines.push_back("changed " + path + (wasDirty ? " was dirty" : " was clean"));
    }
    void notifyWorkingPathSaveFailed(const std::string& path) override {
        lines.push_back("save failed " + path);
    }
    void notifyLoadFailed(const std::string& path, const std::string& error) override {
        lines.push_back("load failed " + path + ": " + error);
    }
    // Joins the lines and empties the list, so each call returns what was reported since the last
    // one: "dirty" then "clean" gives "dirty | clean", and no reports give an empty string.
    std::string take() {
        std::string out;
        for (const auto& l : lines)
            out += (out.empty() ? "" : " | ") + l;
        lines.clear();
        return out;
    }
};

// One edit of the level: its move limit goes up by one.
inline void edit(match3::Document& d) {
    d.getWorkingLevel().info.limit += 1;
    d.onLevelEdited();
}

class DocumentTest : public promise_testing::PromiseTest {
protected:
    DocumentTest() { previousRecords_ = kestrel::platform::LocalRecords::install(&records); }
    // This body runs before the members are destroyed, so the global store never points at a dead
    // records object.
    ~DocumentTest() override { kestrel::platform::LocalRecords::install(previousRecords_); }

    static kestrel::ByteArray bytesOf(const std::string& text) {
        return kestrel::ByteArray::fromString(text);
    }
    // The source text of a level, as the writer writes it.
    static std::string sourceOf(match3::Level& level) {
        match3::LevelWriter writer;
        kestrel::ByteArray out;
        writer.saveText(level, out);
        return out.toString();
    }
    static std::string compressedSourceOf(const kestrel::ByteArray& bytes) {
        match3::Level level;
        match3::LevelGenericParser parser;
        kestrel::ByteArray copy = bytes;
        // The caller's array may stand at any position, so the copy is rewound before parsing.
        copy.setPosition(0);
        parser.parseData(level, copy);
        return sourceOf(level);
    }
    static kestrel::ByteArray compressedOf(match3::Level& level) {
        match3::LevelWriter writer;
        kestrel::ByteArray out;
        writer.saveBinary(level, out);
        out.setPosition(0);
        return out;
    }

    kestrel::testsupport::MemoryRecords records;
    kestrel::platform::MemoryLocalFiles files;
    match3::EditorDesktopFS fs{files, nullptr};
    ListenerTranscript listener;
    // Keep this below the listener: members are built in declaration order, and the document takes
    // the listener in its constructor.
    match3::Document document{listener, match3::Document::Settings{}};

private:
    kestrel::platform::LocalRecords* previousRecords_ = nullptr;
};

}  // namespace editor_testing
