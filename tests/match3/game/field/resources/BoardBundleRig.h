#pragma once
// Test rig of the board's resource records: an application context over an in-memory file
// system whose display collection holds a bundle the test writes. Every sprite of the bundle
// carries its own full name as its piece, so `shown` tells which symbol a shared instance
// draws; the atlas is never loaded, as the records only look symbols up. The builder records
// every full name it asks for.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "async/Async.h"
#include "bundle/resource/ResourceBundle.h"
#include "bundle/resource/ResourceBundleContext.h"
#include "display/sprite/SpriteInstance.h"
#include "match3/game/field/resources/ResourceBuilder.h"
#include "match3/game/theme/Match3ThemeRegistry.h"
#include "shell/ApplicationContext.h"
#include "support/LogCapture.h"
#include "support/MemoryFileSystem.h"
#include "support/ResourceBundleWriter.h"

namespace match3::resources_testing {

class MemoryContext : public kestrel::ApplicationContext {
protected:
    std::shared_ptr<kestrel::IVirtualFileSystem> createVFS() override {
        return std::make_shared<kestrel::testsupport::MemoryFileSystem>();
    }
};

class BoardBundleRig : public ::testing::Test {
protected:
    void SetUp() override {
        Match3ThemeRegistry::SetCurrent(Match3ThemeRegistry::Default);
        context.initialize(nullptr);
        sprite(ResourceBuilder::MissingSymbol);
    }
    void TearDown() override {
        Match3ThemeRegistry::SetCurrent(Match3ThemeRegistry::Default);
        context.reset();
        kestrel::Async::Instance().resetForTesting();
    }

    // A sprite under each full name.
    void sprite(const std::string& name) {
        writer.symbol(name, writer.sprite({-10, -10, 10, 10}, {-10, -10, 10, 10}, atlas, name));
    }
    void sprites(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            sprite(name);
    }
    // A symbol of one child sprite: a template that is not a sprite.
    void composite(const std::string& name) {
        writer.symbol(name, writer.compound({kestrel::testing::Child(writer.sprite(
                                {-5, -5, 5, 5}, {-5, -5, 5, 5}, atlas, name + "#child"))}));
    }
    // A particle effect without systems.
    void particleEffect(const std::string& name) { writer.symbol(name, writer.particleEffect({})); }

    // Registers the bundle, initialises the builder and starts recording its lookups.
    ResourceBuilder& load() {
        kestrel::ResourceBundle::parse(
            kestrel::ResourceBundleContext{context.render_device(), *context.virtualFileSystem(),
                                           *context.resourceRegistry(), *context.tags(),
                                           *context.display(), *context.textureManager(),
                                           *context.imageManager(), *context.audio()},
            writer.content());
        builder.initialize(context);
        builder.setLookupListener([this](const std::string& name) { lookups.push_back(name); });
        return builder;
    }

    // The full name of the sprite an instance draws; "" for none, "(other)" for an instance of
    // another kind.
    static std::string shown(const kestrel::DisplayObjectRef& object) {
        if (!object)
            return "";
        auto* instance = dynamic_cast<const kestrel::SpriteInstance*>(object.get());
        return instance ? instance->getTemplate()->pieceID : "(other)";
    }
    static std::string shown(const kestrel::SpriteTemplate* sprite) {
        return sprite ? sprite->pieceID : "";
    }

    // The texts of the warnings logged so far.
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& line : log.at("warning"))
            out.push_back(line.text);
        return out;
    }

    MemoryContext context;
    kestrel::testing::ResourceBundleWriter writer;
    kestrel::testing::BundleRef atlas = writer.atlas("board");
    ResourceBuilder builder;
    std::vector<std::string> lookups;
    testing_support::LogCapture log;
};

}  // namespace match3::resources_testing
