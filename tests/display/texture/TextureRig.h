#pragma once
// Test rig of the texture tests: a render device on a recording context, an in-memory file
// system that names an address for every path, a fresh loading semaphore and PNG fixtures.
// Tests that decode images are skipped in the web build, whose decoder refuses every format
// (its refusal is tested with the decoder).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/texture/BitmapValue.h"
#include "display/texture/ResourceLoadingSemaphore.h"
#include "platform/headless/RecordingGpuContext.h"
#include "promise/Promise.h"
#include "render/RenderDevice.h"
#include "support/LogCapture.h"
#include "support/MemoryFileSystem.h"
#include "support/PngWriter.h"

namespace kestrel::testsupport {

class TextureRig : public ::testing::Test {
protected:
    void SetUp() override {
        Promise::ResetForTesting();
        ResourceLoadingSemaphore::Set(Semaphore::Create(16));
        fs.namesAddresses = true;
        device.on_context_acquired(gpu);
        Promise::ProcessAll();
    }
    void TearDown() override {
        Promise::ProcessAll();
        Promise::ResetForTesting();
        ResourceLoadingSemaphore::Set(Semaphore::Create(16));
    }

    // A w × h PNG of one straight-alpha colour at the path.
    void addPng(const std::string& path, uint32_t w, uint32_t h,
                std::vector<uint8_t> rgba = {255, 0, 0, 128}) {
        std::vector<uint8_t> pixels;
        for (uint32_t i = 0; i < w * h; ++i)
            pixels.insert(pixels.end(), rgba.begin(), rgba.end());
        fs.files[path] = ByteArray(testing_support::WritePng(w, h, pixels));
    }

    // The outcome of a promise after the queue drained: "ok WxH", "ok <value>" or "fail <reason>".
    static std::string outcome(const PromisePtr& promise) {
        Promise::ProcessAll();
        if (promise->status() == Promise::StatusPending)
            return "pending";
        const Value& r = promise->result();
        if (promise->status() == Promise::StatusRejected)
            return "fail " + (r.isString() ? r.asString() : std::string("?"));
        if (auto bitmap = r.objectAs<BitmapValue>())
            return "ok " + std::to_string(bitmap->bitmap.width) + "x" +
                   std::to_string(bitmap->bitmap.height);
        return "ok " + (r.isNumber() ? std::to_string(static_cast<int>(r.asNumber()))
                                     : std::string(r.isBool() && r.asBool() ? "true" : "?"));
    }

    // Keeps a promise's outcome handled, so a rejection is no uncaught error.
    static PromisePtr watch(const PromisePtr& promise) {
        promise->suppress();
        return promise;
    }

    platform::RecordingGpuContext gpu;
    RenderDevice device;
    MemoryFileSystem fs;
    testing_support::LogCapture log;
};

}  // namespace kestrel::testsupport
