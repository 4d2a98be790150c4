/*
 * Brings up, hands out and takes down the shared resources of a match field. initialize makes the
 * resource builder first and passes it to the registered groups, the tile and cover sets, the
 * catalogue and the effects, in an order where later steps use what earlier ones made. Groups can
 * also join later: the lazy accessors create one on its first request and registerGroup
 * initialises it at once if the builder exists. The tunables are read from a Lua config, and a
 * failed parse is traced back to the key at fault. dispose releases the effects, the pickups, the
 * Lua thread and the liquid program.
 */
#include "match3/game/field/resources/GameFieldResources.h"

#include <algorithm>
#include <span>
#include <utility>

#include "display/atlas/DisplayCollection.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/modules/LuaUtils.h"
#include "match3/game/field/liquid/LiquidRenderer.h"
#include "match3/game/field/resources/CoinResources.h"
#include "match3/game/field/tile/bookshelf/BookshelfResources.h"
#include "match3/game/field/tile/bush/BushResources.h"
#include "match3/game/field/tile/cage/CageResources.h"
#include "match3/game/field/tile/coloredstone/ColoredStoneResources.h"
#include "match3/game/field/tile/duck/DuckResources.h"
#include "match3/game/field/tile/icecream/IceCreamResources.h"
#include "match3/game/field/tile/magicbox/MagicBoxResources.h"
#include "render/RenderProgram.h"
#include "shell/ApplicationContext.h"

namespace match3 {

namespace {

using Entry = std::pair<std::string, kestrel::Value>;

// Never returns, so ReadTunables can end with it. The field names of the record must match the
// $(...) names in the message.
[[noreturn]] void BadConfig(const std::string& module, const std::string& key,
                            const std::string& reason) {
    throw kestrel::KestrelError("bad_config", "Bad config '$(module)' at key '$(key)': $(reason)",
                                std::make_shared<kestrel::Record>(kestrel::Record{
                                    {"module", module}, {"key", key}, {"reason", reason}}));
}

// True only when the text begins with the phrase, since the search may match at position 0 alone.
// It has to stay in step with the parser's wording, or OffendingKey would blame a good entry for
// the keys it merely lacks.
bool IsMissingKeyText(const std::string& text) {
    return text.rfind("Missing key '", 0) == 0;
}

// The key at which parsing the entries stopped, walking them as the parser does: the first
// declared key met twice or holding a value of the wrong type, else the first declared key
// that is absent. Only called after the parse failed.
std::string OffendingKey(const GameConstants& constants, std::span<const Entry> entries) {
    // With a and b declared and the entries x, a, a, the walk skips x as undeclared, marks the
    // first a and returns "a" at the second. With the single entry a, well typed, it reaches the
    // end and returns "b" as absent.
    const std::vector<std::string> declared = constants.declaredKeys();
    std::vector<bool> seen(declared.size(), false);
    for (const Entry& entry : entries) {
        auto it = std::find(declared.begin(), declared.end(), entry.first);
        if (it == declared.end())
            continue;
        const size_t i = static_cast<size_t>(it - declared.begin());
        if (seen[i])
            return entry.first;
        seen[i] = true;
        // Parsed alone, a well-typed entry fails only for the keys it lacks.
        GameConstants scratch;
        // The scratch object takes the values, so the caller's constants are not changed by this
        // search.
        try {
            scratch.parseEntries(scratch, std::span<const Entry>(&entry, 1));
        } catch (const kestrel::Error& e) {
            if (!IsMissingKeyText(e.what()))
                return entry.first;
        }
    }
    for (size_t i = 0; i < declared.size(); ++i)
        if (!seen[i])
            return declared[i];
    // Each declared key is there once with a fitting value, so the failure lies outside the
    // declared keys; the caller then reports without a key.
    return std::string();
}

// A missing texture is logged and returned as null instead of thrown, so start-up goes on and the
// liquid members may be null.
std::shared_ptr<kestrel::TextureResource> TakeTexture(kestrel::TextureManager& textures,
                                                      const std::string& name) {
    std::shared_ptr<kestrel::TextureResource> texture = textures.getTexture(name);
    if (!texture)
        kestrel::Log.warning("GameResources", "Missing liquid texture '$(name)'",
                             kestrel::Record{{"name", name}});
    return texture;
}

}  // namespace

// Both lightning templates receive this object before the catalogue is loaded. With no builder
// yet, registerGroup only lists the magnets, and initialize sets them up later.
GameFieldResources::GameFieldResources()
    : lightning(std::make_shared<LightningTemplate>(*this, LightningTemplate::Normal)),
      altLightning(std::make_shared<LightningTemplate>(*this, LightningTemplate::Alternate)) {
    registerGroup(magnets);
}

// Defined here because a unique_ptr needs the complete type to delete its object, and this file
// includes the headers of the lazy groups.
GameFieldResources::~GameFieldResources() = default;

// Accepts a table of settings or an empty list, and rejects a list with elements or a plain value
// before parsing. An empty table still goes through the parser, so absent keys are reported in the
// same way as for a partly filled one.
void GameFieldResources::ReadTunables(GameConstants& constants, const std::string& module,
                                      const kestrel::Value& data) {
    static const kestrel::Record Empty;
    const kestrel::Record* record = nullptr;
    if (data.isRecord())
        record = data.asRecord().get();
    else if (data.isArray() && data.asArray()->empty())
        record = &Empty;  // an empty Lua table converts to an empty list
    else
        throw kestrel::KestrelError(
            "bad_config", "Bad config '$(module)': expected a table of settings",
            std::make_shared<kestrel::Record>(kestrel::Record{{"module", module}}));
    const std::span<const Entry> entries(std::to_address(record->begin()), record->size());
    try {
        constants.parseData(constants, *record);
    } catch (const kestrel::Error& e) {
        // Past the declared keys ("blasts", "colors", the ranges) the message names the place.
        const auto* named = dynamic_cast<const kestrel::KestrelError*>(&e);
        // Taken before OffendingKey runs, because that function parses again and catches errors of
        // its own.
        const std::string reason = named ? named->toString() : std::string(e.what());
        const std::string key = OffendingKey(constants, entries);
        if (key.empty())
            throw kestrel::KestrelError("bad_config", "Bad config '$(module)': $(reason)",
                                        std::make_shared<kestrel::Record>(kestrel::Record{
                                            {"module", module}, {"reason", reason}}));
        BadConfig(module, key, reason);
    }
}

void GameFieldResources::initialize(kestrel::ApplicationContext& context) {
    // The builder doubles as the mark that initialize has begun. dispose does not reset it, so a
    // second call throws even after dispose.
    if (builder)
        throw kestrel::KestrelError("field_resources_initialized",
                                    "The field resources are initialized already");
    const std::shared_ptr<kestrel::LuaContext>& main = context.mainLua();
    if (!context.display() || !main || !context.textureManager() || !context.imageManager())
        throw kestrel::KestrelError("context_not_ready",
                                    "The field resources need an initialized application context");

    // 1. The builder, before every lookup.
    applicationContext = &context;
    // applicationContext and builder are both set before any group is touched, since registerGroup
    // tests the two to decide whether it can initialise a newcomer at once.
    builder = std::make_unique<ResourceBuilder>();
    if (lookupListener_)
        builder->setLookupListener(lookupListener_);
    // The listener is attached before this call, so that it is in place for the builder's first
    // lookup.
    builder->initialize(context);
    // 2. The groups registered so far; later ones are initialised as they register.
    const size_t registered = groups_.size();
    // A group may register another one while it initialises. The newcomer is initialised by
    // registerGroup, and the count taken beforehand keeps this loop from doing it twice; indexing
    // also stays valid when the list grows.
    for (size_t i = 0; i < registered; ++i)
        groups_[i]->initialize(context, *builder);
    // 3.
    display = context.display();
    device = &context.render_device();
    // 4. The tunables, before the effect resources and the pickups.
    ReadTunables(gameConstants, TunablesModule,
                 kestrel::LuaUtils::GetConfig(*main, TunablesModule));
    // 5.
    speechBubbleStyle = std::make_shared<kestrel::TextStyle>();
    // Copies the values into the style's own format object, so later changes to the style leave
    // the display's format alone.
    kestrel::TextStyle::CopyFormatTo(*display->getTextFormat(SpeechBubbleFormat),
                                     *speechBubbleStyle->format);
    // 6.
    dig_marker.initialize(*builder);
    dogResources.initialize(*builder);
    regularChip.initialize(*builder);
    fishChip.initialize(*builder);
    // 7, 8.
    initializeTilesets();
    initializeCoverSets();
    // 9, then the single named visuals.
    missingTemplate = builder->missingTemplate();
    // The shared picture for missing symbols, made from the builder's template, which exists only
    // once the builder is initialised.
    missingObject = missingTemplate->createInstance();
    loadCatalogue(*builder);
    // 10. The thread before the effects, the omni and tint resources and the shoutouts; the
    // effects before the pickups.
    lua = main->newThread(LuaThreadName);
    main->pop();  // the new thread is left on the creator's stack
    fx.build(*lua);
    // 11, 12.
    initializeEffectResources(context, *main);
    // 13.
    liquidProgram =
        std::make_unique<kestrel::RenderProgram>(*device, LiquidRenderer::VS, LiquidRenderer::FS);
    takeLiquids(context);
    // 14.
    aquariumLevelText->format = display->getTextFormat(AquariumLevelFormat);
    drillCountText->format = display->getTextFormat(DrillCountFormat);
}

void GameFieldResources::initializeTilesets() {
    for (TilesetResources* tileset :
         {&lavaTiles, &hotlavaTiles, &jamTiles, &roadTiles, &iceTiles, &iceHighlightTiles,
          &goldenTiles, &grassTiles, &plateBlockerTiles, &tripleBlockerTiles, &plateSolidTiles,
          &energycubeTiles, &cloudTiles, &gardenTiles, &leafTiles, &butterflyRedTiles,
          &butterflyVioletTiles})
        tileset->initialize(*builder);
}

void GameFieldResources::initializeCoverSets() {
    for (CoverObjectResources* cover :
         {&coverHoney, &coverStone, &coverStatue, &coverFizzPurple, &coverFizzBlue, &coverGum,
          &coverRedButterfly, &coverVioletButterfly, &coverBounds, &coverFrozen, &coverVolcano,
          &coverHotVolcano})
        cover->initialize(*builder);
}

void GameFieldResources::initializeEffectResources(kestrel::ApplicationContext& context,
                                                   kestrel::LuaState& main) {
    kestrel::TextureManager& textures = *context.textureManager();
    omniEffect.initialize(gameConstants, *device, textures, *lua, *builder);
    altOmniEffect.initialize(gameConstants, *device, textures, *lua, *builder);
    tintEffect.initialize(gameConstants, *device, *context.imageManager(), textures, *lua,
                          *builder);
    // The three nukes differ only in their config module. They are given the main Lua state, while
    // the omni and tint effects above run on the thread made in initialize.
    for (auto [nuke, module] : {std::pair{&nukeEffect, "game.config.nuke_visual"},
                                std::pair{&meganukeEffect, "game.config.meganuke_visual"},
                                std::pair{&supernukeEffect, "game.config.supernuke_visual"}})
        nuke->initialize(module, gameConstants, *device, textures, main, *builder);
    shoutouts.initialize(*this, context);
    pickupsRegular.initialize(context, *this, gameConstants, "game.config.pickups");
    pickupsTutorial.initialize(context, *this, gameConstants, "game.config.pickups_tutorial");
}

void GameFieldResources::takeLiquids(kestrel::ApplicationContext& context) {
    kestrel::TextureManager& textures = *context.textureManager();
    liquidGradient1 = TakeTexture(textures, LiquidGradient1Texture);
    liquidGradient2 = TakeTexture(textures, LiquidGradient2Texture);
    liquidRefraction = TakeTexture(textures, LiquidRefractionTexture);
}

// Only the tint effect is renewed, and only if the context has an image manager; the other
// resources stay as initialize left them.
void GameFieldResources::reinitialize(kestrel::ApplicationContext& context) {
    if (context.imageManager())
        tintEffect.reinitialize(*context.imageManager());
}

// The effects go before the Lua thread, because fx was built on it. The null tests allow a call
// when initialize never ran or stopped early.
void GameFieldResources::dispose() {
    fx.dispose();
    pickupsRegular.dispose();
    pickupsTutorial.dispose();
    if (lua) {
        lua->disposeThread();
        lua.reset();
    }
    if (liquidProgram)
        liquidProgram->dispose();
    for (NukeResources* nuke : {&nukeEffect, &meganukeEffect, &supernukeEffect})
        nuke->dispose();
}

// Only stores the listener; initialize passes it to the builder. It must therefore be set before
// initialize to see any lookup.
void GameFieldResources::setLookupListener(std::function<void(const std::string&)> listener) {
    lookupListener_ = std::move(listener);
}

// After initialize has made the builder the group is initialised at once; it is listed only
// once that succeeded, so a group whose initialisation failed is made again on its next
// request.
void GameFieldResources::registerGroup(IGameFieldResource& group) {
    if (applicationContext && builder)
        group.initialize(*applicationContext, *builder);
    // The list holds plain pointers, so a registered group must stay at its address for as long as
    // the list is used.
    groups_.push_back(&group);
}

template <class T>
T& GameFieldResources::lazyGroup(std::unique_ptr<T>& slot) {
    // The slot is filled only after registration, so a throw destroys the new group and leaves the
    // slot empty. Moving the unique_ptr does not move the group, so the pointer in the list stays
    // good. A group must not ask for itself while it initialises, as the slot is still empty then.
    if (!slot) {
        auto made = std::make_unique<T>();
        registerGroup(*made);
        slot = std::move(made);
    }
    return *slot;
}

// Like the accessors below, this makes its group on the first request and returns the same one
// afterwards; a group nobody asks for is never created.
BookshelfResources& GameFieldResources::bookshelfResources() {
    return lazyGroup(bookshelf_);
}
IceCreamResources& GameFieldResources::iceCreamResources() {
    return lazyGroup(iceCream_);
}
MagicBoxResources& GameFieldResources::magicBoxResources() {
    return lazyGroup(magicBox_);
}
CageResources& GameFieldResources::cageResources() {
    return lazyGroup(cage_);
}
DuckResources& GameFieldResources::duckResources() {
    return lazyGroup(duck_);
}
CoinResources& GameFieldResources::coinResources() {
    return lazyGroup(coin_);
}
ColoredStoneResources& GameFieldResources::coloredStoneResources() {
    return lazyGroup(coloredStone_);
}
BushResources& GameFieldResources::bushResources() {
    return lazyGroup(bush_);
}

}  // namespace match3
