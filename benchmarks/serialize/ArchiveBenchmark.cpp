// Writing and reading a large tagged archive: 10,000 list elements with mixed members, a
// nested object and a nested list of two records each.

#include <benchmark/benchmark.h>

#include <string>

#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

namespace {

constexpr int kCells = 10000;
// The 8 here must match the % 8 in writeTree.
const char* const kKinds[] = {"red", "blue", "green", "yellow", "purple", "orange", "stone", "ice"};

// Each begin needs its matching end, and finalize comes last. The array is emptied first, so the
// same writer and array can serve many iterations and the length is that of one archive.
void writeTree(kestrel::StoreBinaryArchive& w, kestrel::ByteArray& out) {
    out.clear();
    w.setData(out);
    w.storeStringID("format", "G3VX");
    w.storeListBegin("cells");
    for (int i = 0; i < kCells; ++i) {
        w.storeListElementBegin();
        w.storeInt("id", i);
        // Odd i give a fraction and even i a whole number, so both kinds of value are stored.
        w.storeNumber("w", i * 0.5);
        w.storeText("name", "cell");
        w.storeStringID("kind", kKinds[i % 8]);
        w.storeBoolean("on", i % 3 == 0);
        w.storeObjectBegin("pos");
        w.storeInt("r", i / 100);
        w.storeInt("c", i % 100);
        w.storeObjectEnd();
        w.storeListBegin("layers");
        for (int k = 0; k < 2; ++k) {
            w.storeListElementBegin();
            w.storeStringID("type", kKinds[(i + k) % 8]);
            w.storeInt("level", k);
            w.storeListElementEnd();
        }
        w.storeListEnd();
        w.storeListElementEnd();
    }
    w.storeListEnd();
    w.finalize();
}

// Expects an archive from writeTree and asks for the same names in the same order. Every value
// goes into the sum, so no read can be dropped as unused. Element 3 adds 31: id 3, w 1.5 cut to 1,
// name 4, kind "yellow" 6, on 1, pos 0 + 3, and layers 6 + 0 and 6 + 1.
int64_t readTree(kestrel::ReadBinaryArchive& r, const kestrel::ByteArray& in) {
    int64_t sum = 0;
    r.setData(in);
    sum += static_cast<int64_t>(r.readString("format", std::nullopt)->size());
    if (r.beginReadList("cells")) {
        // A false result ends the list and needs no end call; each true one must be closed by
        // endReadListElement before the next element is asked for.
        while (r.beginReadListElement()) {
            sum += r.readInt("id", 0);
            sum += static_cast<int64_t>(r.readNumber("w", 0));
            sum += static_cast<int64_t>(r.readString("name", std::nullopt)->size());
            sum += static_cast<int64_t>(r.readString("kind", std::nullopt)->size());
            sum += r.readBoolean("on", false);
            if (r.beginReadObject("pos")) {
                sum += r.readInt("r", 0) + r.readInt("c", 0);
                r.endReadObject();
            }
            if (r.beginReadList("layers")) {
                while (r.beginReadListElement()) {
                    sum += static_cast<int64_t>(r.readString("type", std::nullopt)->size());
                    sum += r.readInt("level", 0);
                    r.endReadListElement();
                }
                r.endReadList();
            }
            r.endReadListElement();
        }
        r.endReadList();
    }
    r.finalize();
    return sum;
}

void BM_ArchiveWrite(benchmark::State& state) {
    kestrel::StoreBinaryArchive w;
    kestrel::ByteArray out;
    for (auto _ : state) {
        writeTree(w, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.length()));
    state.counters["archive_bytes"] = static_cast<double>(out.length());
    // Items are the outer list elements; the two layer records inside each are not counted.
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_ArchiveWrite)->Unit(benchmark::kMillisecond);

void BM_ArchiveRead(benchmark::State& state) {
    kestrel::StoreBinaryArchive w;
    kestrel::ByteArray data;
    // One archive is written before timing starts and read again in each iteration, so only
    // reading is measured. readTree hands it to the reader afresh every time.
    writeTree(w, data);
    data.setPosition(0);
    kestrel::ReadBinaryArchive r;
    for (auto _ : state)
        benchmark::DoNotOptimize(readTree(r, data));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.length()));
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_ArchiveRead)->Unit(benchmark::kMillisecond);

}  // namespace
