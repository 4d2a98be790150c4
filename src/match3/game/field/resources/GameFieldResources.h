#pragma once
// Everything one match screen's boards draw or play, shared by both boards of the screen: the
// resource builder and every picture looked up through it (the single named visuals of the
// catalogue, tilesets, chip and cover sets, the resource groups), the board tunables, the
// configured effect resources, the score pickup and shoutout settings, the effect functions
// of "fx.effects" and the Lua thread "gamewidget" on which board effects run.
//
// The constructor looks nothing up. initialize runs once (its steps in the order noted in the
// source); the symbols stay bound to the theme current during it. A group requested before
// initialize is initialised during it, right after the builder; one requested later (or from
// a group's own initialize) is initialised during that request. dispose releases the Lua
// references (effects, then both pickup settings), the "gamewidget" thread and the liquid
// program; the screen context drops the record afterwards.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Value.h"
#include "display/text/TextStyle.h"
#include "display/texture/TextureResource.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/effect/FXCollection.h"
#include "match3/game/field/effect/LightningTemplate.h"
#include "match3/game/field/effect/NukeResources.h"
#include "match3/game/field/effect/OmniEffectResources.h"
#include "match3/game/field/effect/TintEffectResources.h"
#include "match3/game/field/pickup/PickupConfig.h"
#include "match3/game/field/resources/CoverObjectResources.h"
#include "match3/game/field/resources/DigMarkerResources.h"
#include "match3/game/field/resources/FieldResourceCatalogue.h"
#include "match3/game/field/resources/MagnetResources.h"
#include "match3/game/field/resources/MundaneChipResources.h"
#include "match3/game/field/resources/ResourceBuilder.h"
#include "match3/game/field/resources/TilesetResources.h"
#include "match3/game/field/shoutout/ShoutoutResources.h"
#include "match3/game/field/tile/dog/DogResources.h"

namespace kestrel {
class ApplicationContext;
class DisplayCollection;
class LuaState;
class RenderDevice;
class RenderProgram;
}  // namespace kestrel

namespace match3 {

class BookshelfResources;
class BushResources;
class CageResources;
class CoinResources;
class ColoredStoneResources;
class DuckResources;
class IceCreamResources;
class MagicBoxResources;

class GameFieldResources : public FieldResourceCatalogue {
public:
    static constexpr const char* TunablesModule = "game.config.gamerender";
    static constexpr const char* LuaThreadName = "gamewidget";
    static constexpr const char* SpeechBubbleFormat = "Text.Match3.SpeechBubble";
    static constexpr const char* AquariumLevelFormat = "Text.GameField.AquariumLevel";
    static constexpr const char* DrillCountFormat = "Text.GameField.DrillCount";
    static constexpr const char* LiquidGradient1Texture = "GameField.LiquidGradient1";
    static constexpr const char* LiquidGradient2Texture = "GameField.LiquidGradient2";
    static constexpr const char* LiquidRefractionTexture = "GameField.LiquidRefraction";

    GameFieldResources();
    ~GameFieldResources();
    GameFieldResources(const GameFieldResources&) = delete;
    GameFieldResources& operator=(const GameFieldResources&) = delete;

    // Loads everything through a new builder. Raises the errors of the configuration modules
    // and of "fx.effects"; the steps after a failing one do not run. A second call, or a
    // context that is not initialised, raises without changing anything.
    void initialize(kestrel::ApplicationContext& context);
    // Called each time a match screen controller is made; reloads nothing.
    void reinitialize(kestrel::ApplicationContext& context);
    void dispose();
    // Told every full symbol name the builder asks for; takes effect when initialize makes
    // the builder.
    void setLookupListener(std::function<void(const std::string&)> listener);

    // The lazily made groups: created and registered on the first request.
    BookshelfResources& bookshelfResources();
    IceCreamResources& iceCreamResources();
    MagicBoxResources& magicBoxResources();
    CageResources& cageResources();
    DuckResources& duckResources();
    CoinResources& coinResources();
    ColoredStoneResources& coloredStoneResources();
    BushResources& bushResources();

    // Fills the tunables from the value of a configuration module. A value that is not a
    // table, or a key that is missing, repeated or of the wrong type, raises KestrelError
    // "bad_config" naming the module and the key beside the parser's text.
    static void ReadTunables(GameConstants& constants, const std::string& module,
                             const kestrel::Value& data);

    kestrel::ApplicationContext* applicationContext = nullptr;
    std::unique_ptr<ResourceBuilder> builder;
    kestrel::DisplayCollection* display = nullptr;
    kestrel::RenderDevice* device = nullptr;
    std::shared_ptr<kestrel::LuaState> lua;
    FXCollection fx;
    GameConstants gameConstants;
    kestrel::DisplayTemplatePtr missingTemplate;
    kestrel::DisplayObjectRef missingObject;

    kestrel::TextStylePtr speechBubbleStyle;
    kestrel::TextStylePtr aquariumLevelText = std::make_shared<kestrel::TextStyle>();
    kestrel::TextStylePtr drillCountText = std::make_shared<kestrel::TextStyle>();
    std::unique_ptr<kestrel::RenderProgram> liquidProgram;
    // Empty when the texture is not registered (a warning names it); readers draw nothing.
    std::shared_ptr<kestrel::TextureResource> liquidGradient1, liquidGradient2, liquidRefraction;

    TilesetResources lavaTiles{"Lava"};
    TilesetResources hotlavaTiles{"Hotlava", true};
    TilesetResources jamTiles{"Energy"};
    TilesetResources roadTiles{"Road"};
    TilesetResources iceTiles{"Ice"};
    TilesetResources iceHighlightTiles{"IceHighlight"};
    TilesetResources goldenTiles{"Golden"};
    TilesetResources grassTiles{"Grass"};
    TilesetResources plateBlockerTiles{"PlateBlocker"};
    TilesetResources cloudTiles{"Cloud"};
    TilesetResources gardenTiles{"Garden"};
    TilesetResources butterflyRedTiles{"ButterflyRed"};
    TilesetResources butterflyVioletTiles{"ButterflyViolet"};
    TilesetResources tripleBlockerTiles{"TripleBlocker"};
    TilesetResources plateSolidTiles{"SolidPlate"};
    TilesetResources energycubeTiles{"Energycube"};
    TilesetResources leafTiles{"Leaf"};

    MundaneChipResources regularChip;
    MundaneChipResources fishChip{"Special"};

    CoverObjectResources coverHoney{"CoverHoney"};
    CoverObjectResources coverBounds{"CoverBound"};
    CoverObjectResources coverStone{"CoverStone"};
    CoverObjectResources coverStatue{"CoverStatue"};
    CoverObjectResources coverFrozen{"Frozen"};
    CoverObjectResources coverFizzPurple{"CoverFizzPurple"};
    CoverObjectResources coverFizzBlue{"CoverFizzBlue"};
    CoverObjectResources coverVolcano{"CoverVolcanoChocolate"};
    CoverObjectResources coverHotVolcano{"CoverVolcanoHotLava"};
    CoverObjectResources coverGum{"CoverGum"};
    CoverObjectResources coverRedButterfly{"CoverRedButterfly"};
    CoverObjectResources coverVioletButterfly{"CoverVioletButterfly"};

    DigMarkerResources dig_marker;
    DogResources dogResources;
    MagnetResources magnets;

    std::shared_ptr<LightningTemplate> lightning;
    std::shared_ptr<LightningTemplate> altLightning;
    OmniEffectResources omniEffect{OmniEffectResources::Normal};
    OmniEffectResources altOmniEffect{OmniEffectResources::Alternate};
    TintEffectResources tintEffect;
    NukeResources nukeEffect;
    NukeResources meganukeEffect;
    NukeResources supernukeEffect;
    ShoutoutResources shoutouts;
    PickupConfig pickupsRegular;
    PickupConfig pickupsTutorial{&pickupsRegular};

private:
    template <class T>
    T& lazyGroup(std::unique_ptr<T>& slot);
    void registerGroup(IGameFieldResource& group);
    void initializeTilesets();
    void initializeCoverSets();
    void initializeEffectResources(kestrel::ApplicationContext& context, kestrel::LuaState& main);
    void takeLiquids(kestrel::ApplicationContext& context);

    std::vector<IGameFieldResource*> groups_;
    std::unique_ptr<BookshelfResources> bookshelf_;
    std::unique_ptr<IceCreamResources> iceCream_;
    std::unique_ptr<MagicBoxResources> magicBox_;
    std::unique_ptr<CageResources> cage_;
    std::unique_ptr<DuckResources> duck_;
    std::unique_ptr<CoinResources> coin_;
    std::unique_ptr<ColoredStoneResources> coloredStone_;
    std::unique_ptr<BushResources> bush_;
    std::function<void(const std::string&)> lookupListener_;
};

}  // namespace match3
