#pragma once
// Test rig of the atlas, template and sprite tests: the drawing rig plus an in-memory file
// system holding atlas tables and images, and a listener that notes what an atlas tells it.
// Atlas images decode through the platform's PNG decoder.

#include <memory>
#include <string>
#include <vector>

#include "display/atlas/Atlas.h"
#include "display/support/DrawRig.h"
#include "display/texture/ResourceLoadingSemaphore.h"
#include "support/AtlasTableWriter.h"
#include "support/LogCapture.h"
#include "support/MemoryFileSystem.h"
#include "support/PngWriter.h"

namespace kestrel::testsupport {

using testing::AtlasTablePiece;
using testing::WriteAtlasTable;

// Notes "ready" and "unready", with "(Ready)" when the atlas was Ready at that moment.
class AtlasNotes : public IAtlasListener {
public:
    void onAtlasReady(Atlas& atlas) override { note("ready", atlas); }
    void onAtlasUnready(Atlas& atlas) override { note("unready", atlas); }
    std::vector<std::string> calls;

private:
    void note(const std::string& what, Atlas& atlas) {
        calls.push_back(what +
                        (atlas.getStatus() == LoadableResourceStatus::Ready() ? " (Ready)" : ""));
    }
};

class AtlasRig : public DrawRig {
protected:
    void SetUp() override {
        DrawRig::SetUp();
        ResourceLoadingSemaphore::Set(Semaphore::Create(16));
        fs.namesAddresses = true;
    }
    void TearDown() override {
        DrawRig::TearDown();
        ResourceLoadingSemaphore::Set(Semaphore::Create(16));
    }

    // The table and a w × h opaque white image of an atlas (the image "/bundle/" + reference
    // is read as the platform's preferred format, PNG here).
    void addAtlas(int32_t w, int32_t h, const std::vector<AtlasTablePiece>& entries,
                  const std::string& reference = "ui") {
        fs.files["/bundle/" + reference + ".atlas"] = WriteAtlasTable(w, h, entries, 5);
        std::vector<uint8_t> pixels;
        for (int32_t i = 0; i < w * h; ++i)
            pixels.insert(pixels.end(), {255, 255, 255, 255});
        fs.files["/bundle/" + reference + ".png"] = ByteArray(
            testing_support::WritePng(static_cast<uint32_t>(w), static_cast<uint32_t>(h), pixels));
    }

    // Runs reads and promises until nothing is pending.
    void settle() {
        do {
            fs.deliver();
            Promise::ProcessAll();
        } while (!fs.pending.empty());
    }

    // An atlas of this rig's file system, requested and loaded.
    std::shared_ptr<Atlas> loadedAtlas(const ResourceRegistry& registry,
                                       const std::string& reference = "ui") {
        auto atlas = std::make_shared<Atlas>(device, fs, registry, reference);
        atlas->addLoadRequest();
        settle();
        return atlas;
    }

    MemoryFileSystem fs;
    testing_support::LogCapture log;
    ResourceRegistry keeps{false, [](const std::string&) { return std::optional<Value>(); }};
    ResourceRegistry unloads{true, [](const std::string&) { return std::optional<Value>(); }};
};

}  // namespace kestrel::testsupport
