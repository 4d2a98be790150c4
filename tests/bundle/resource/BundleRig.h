#pragma once
// Test rig of the bundle tests: the collections a bundle fills, over a render device on a
// recording context, an in-memory file system and the silent audio output.

#include <memory>
#include <string>

#include "../../audio/support/AudioTestRig.h"
#include "audio/AudioCollection.h"
#include "bundle/resource/ResourceBundle.h"
#include "bundle/resource/ResourceBundleContext.h"
#include "display/atlas/DisplayCollection.h"
#include "display/resource/ResourceRegistry.h"
#include "display/resource/ResourceTagSet.h"
#include "display/texture/ImageManager.h"
#include "display/texture/TextureManager.h"
#include "error/KestrelError.h"
#include "platform/headless/RecordingGpuContext.h"
#include "render/RenderDevice.h"
#include "support/LogCapture.h"
#include "support/ResourceBundleWriter.h"

namespace kestrel::bundle_testing {

class BundleRig : public audio_testing::AudioRig {
protected:
    void SetUp() override {
        AudioRig::SetUp();
        device.on_context_acquired(gpu);
        Promise::ProcessAll();
    }

    ResourceBundleContext context() {
        return ResourceBundleContext{device, fs, registry, tags, display, textures, images, audio};
    }

    // The error a parse raises, as "code: message", or "no error".
    std::string parseError(const testing::ResourceBundleWriter& writer) {
        try {
            ResourceBundle::parse(context(), writer.content());
        } catch (const KestrelError& e) {
            return e.toString();
        }
        return "no error";
    }

    platform::RecordingGpuContext gpu;
    RenderDevice device;
    audio_testing::MemoryFileSystem fs;
    ResourceRegistry registry{false, [](const std::string&) { return std::optional<Value>(); }};
    ResourceTagSet tags;
    DisplayCollection display;
    TextureManager textures;
    ImageManager images;
    AudioCollection audio{std::make_shared<audio_testing::ManualLoader>()};
    testing_support::LogCapture log;
};

}  // namespace kestrel::bundle_testing
