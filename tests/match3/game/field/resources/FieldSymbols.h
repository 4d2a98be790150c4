#pragma once
// Board symbols of three kinds put straight into a display collection: sprites of an atlas
// that is never loaded (they draw nothing, which the lookups do not care about), empty
// compounds, and particle effects of one particle system. The context is read at the first
// symbol, so the owner may initialise it later than this is made.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/atlas/Atlas.h"
#include "display/atlas/CompoundTemplate.h"
#include "display/atlas/DisplayCollection.h"
#include "display/atlas/ParticleEffectTemplate.h"
#include "display/atlas/SpriteTemplate.h"
#include "match3/game/field/resources/FieldResourcesGolden.h"
#include "shell/ApplicationContext.h"
#include "vfs/IVirtualFileSystem.h"

namespace match3::testing {

// The scripted names from position `from` on.
template <size_t N>
std::vector<std::string> GoldenNames(const std::array<std::string_view, N>& list, size_t from = 0) {
    return std::vector<std::string>(list.begin() + static_cast<std::ptrdiff_t>(from), list.end());
}

class FieldSymbols {
public:
    FieldSymbols(kestrel::ApplicationContext& context, kestrel::IVirtualFileSystem& fs)
        : context_(context), fs_(fs) {}

    kestrel::DisplayTemplatePtr sprite(const std::string& name) {
        return add(name, std::make_shared<kestrel::SpriteTemplate>(
                             kestrel::SymbolRect{-57, -57, 57, 57},
                             kestrel::SymbolRect{-57, -57, 57, 57}, atlas(), name));
    }
    kestrel::DisplayTemplatePtr compound(const std::string& name) {
        return add(name, std::make_shared<kestrel::CompoundTemplate>());
    }
    kestrel::DisplayTemplatePtr particle(const std::string& name) {
        auto effect = std::make_shared<kestrel::ParticleEffectTemplate>();
        effect->addSystem(std::make_shared<kestrel::ParticleSystemTemplate>(
            std::make_shared<kestrel::ParticleSystem>(), atlas(), name));
        return add(name, effect);
    }

    // Every symbol of the scripted fixture.
    void addGoldenFixture() {
        using field_resources_golden::Kind;
        for (const auto& symbol : field_resources_golden::kFixture) {
            const std::string name(symbol.name);
            switch (symbol.kind) {
                case Kind::Sprite:
                    sprite(name);
                    break;
                case Kind::Compound:
                    compound(name);
                    break;
                case Kind::Particle:
                    particle(name);
                    break;
            }
        }
    }

private:
    const std::shared_ptr<kestrel::Atlas>& atlas() {
        if (!atlas_)
            atlas_ = std::make_shared<kestrel::Atlas>(context_.render_device(), fs_,
                                                      *context_.resourceRegistry(), "field");
        return atlas_;
    }
    kestrel::DisplayTemplatePtr add(const std::string& name, kestrel::DisplayTemplatePtr symbol) {
        context_.display()->addTemplate(name, symbol);
        return symbol;
    }

    kestrel::ApplicationContext& context_;
    kestrel::IVirtualFileSystem& fs_;
    std::shared_ptr<kestrel::Atlas> atlas_;
};

}  // namespace match3::testing
