// The editor document's commits and undos in one process, for counting instructions under
// callgrind:
//   gemvale_editor_count LEVEL MODE N
// LEVEL is "default" (the editor's 9 x 9 level) or "large" (the benchmarks' 48 x 48 level);
// MODE is "commit" (N edits, each committed to the undo history), "save" (N writes of the
// compressed form alone), "undo" (N undos and redos, alternating) or "parse"
// (N reads of the compressed form alone). Every mode does the same set-up first, so
// measure.sh subtracts the same program doing none. Prints the mode, the count and the
// allocations of the N steps.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "count/CountingAllocator.h"
#include "match3/LargeLevel.h"
#include "match3/editor/state/Document.h"
#include "match3/editor/state/IDocumentListener.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelWriter.h"

namespace {

struct QuietListener : match3::IDocumentListener {
    void onLevelReload(match3::Level&, bool) override {}
    void onDirtyChanged(bool) override {}
    void requestSharedObjectSync() override {}
    void notifyWorkingPathMissing(const std::string&) override {}
    void notifyWorkingPathChanged(const std::string&, bool) override {}
    void notifyWorkingPathSaveFailed(const std::string&) override {}
    void notifyLoadFailed(const std::string&, const std::string&) override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s default|large commit|save|undo|parse N\n", argv[0]);
        return 2;
    }
    const std::string which = argv[1];
    const std::string mode = argv[2];
    const int n = std::atoi(argv[3]);
    QuietListener listener;
    match3::Document document(listener, match3::Document::Settings{});
    document.createDefaultLevel();
    if (which == "large") {
        const auto large = match3_bench::MakeLargeLevel();
        match3::LevelWriter writer;
        kestrel::ByteArray file;
        writer.saveBinary(*large, file);
        file.setPosition(0);
        document.loadFromData("", file, "");
    }
    match3::Level& level = document.getWorkingLevel();
    // A full history, so that every one of its buffers exists and undo and redo have a state
    // each way.
    for (int i = 0; i < match3::DocumentHistory::MaxStates + 2; ++i) {
        level.info.limit += 1;
        document.onLevelEdited();
    }
    match3::LevelWriter writer;
    match3::LevelGenericParser parser;
    kestrel::ByteArray bytes;
    writer.saveBinary(level, bytes);
    match3::Level scratch;
    // Warm the pools and buffers once, outside the count.
    parser.parseData(scratch, bytes);

    const long long before = gemvale_bench::AllocationCount();
    for (int i = 0; i < n; ++i) {
        if (mode == "commit") {
            level.info.limit += 1;
            document.onLevelEdited();
        } else if (mode == "save") {
            bytes.setPosition(0);
            writer.saveBinary(level, bytes);
        } else if (mode == "undo") {
            if (i % 2 == 0)
                document.undo();
            else
                document.redo();
        } else if (mode == "parse") {
            bytes.setPosition(0);
            parser.parseData(scratch, bytes);
        } else {
            std::fprintf(stderr, "unknown mode '%s'\n", mode.c_str());
            return 2;
        }
    }
    std::printf("%s %d allocations %lld\n", mode.c_str(), n,
                gemvale_bench::AllocationCount() - before);
    return 0;
}
