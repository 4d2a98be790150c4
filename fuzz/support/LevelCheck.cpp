#include "support/LevelCheck.h"

#include <string>

#include "data/Zlib.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelWriter.h"
#include "support/FuzzCheck.h"

namespace kestrel::fuzz {
namespace {

struct Written {
    ByteArray compressed;
    ByteArray source;
};

Written writeBoth(match3::Level& level, const char* what) {
    Written out;
    mustSucceed(what, [&] {
        match3::LevelWriter writer;
        writer.saveBinary(level, out.compressed);
        writer.saveText(level, out.source);
    });
    return out;
}

// Compares the archives inside the compressed forms, so that a report points into the tree.
void expectSameArchive(const std::string& what, const ByteArray& first, const ByteArray& second) {
    if (first == second)
        return;
    expectSame(what, Zlib::uncompress(first), Zlib::uncompress(second));
    fault(what, "equal archives, different compressed bytes");
}

Written readBack(const ByteArray& file, const Written& expected, const char* encoding) {
    match3::Level level;
    const std::string context = std::string("reading back the written ") + encoding + " form";
    mustSucceed(context, [&] { match3::LevelGenericParser().parseData(level, file); });
    const Written again = writeBoth(level, "writing a level read back");
    // The source form first: its report is readable.
    expectSame(context + ": source form is not a fixed point", expected.source, again.source);
    expectSameArchive(context + ": compressed form is not a fixed point", expected.compressed,
                      again.compressed);
    return again;
}

// A copy goes through the compressed form, so it must write what a read of that form writes.
void checkCopies(match3::Level& level, const Written& readBack) {
    match3::Level copy;
    mustSucceed("copying a level that read", [&] { copy.copyFrom(level); });
    const Written copied = writeBoth(copy, "writing a copy");
    expectSame("the copy's source form differs", readBack.source, copied.source);
    expectSameArchive("the copy's compressed form differs", readBack.compressed, copied.compressed);
    mustSucceed("copying a level onto itself", [&] { level.copyFrom(level); });
    const Written self = writeBoth(level, "writing a level copied onto itself");
    expectSame("the source form after a copy onto itself differs", readBack.source, self.source);
    expectSameArchive("the compressed form after a copy onto itself differs", readBack.compressed,
                      self.compressed);
}

}  // namespace

void checkLevelFile(const ByteArray& file) {
    match3::Level level;
    if (!readsCleanly([&] { match3::LevelGenericParser().parseData(level, file); }))
        return;
    const Written first = writeBoth(level, "writing a level that read");
    const Written fromCompressed = readBack(first.compressed, first, "compressed");
    readBack(first.source, first, "source");
    checkCopies(level, fromCompressed);
}

}  // namespace kestrel::fuzz
