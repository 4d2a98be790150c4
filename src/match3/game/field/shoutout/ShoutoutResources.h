#pragma once
// The shoutout settings of a match screen: the templates of the scripts' configuration module
// "game.config.shoutouts" (keyed by shoutout id), the seven text styles of the built-in
// symbols and their three white glows, and what the shoutouts are made from: the display
// collection and the field resources (their Lua thread and effect functions).
//
// Each template holds "modal" and "showOnSecondary" (booleans, default false) and "symbols",
// a list of nodes in drawing order with text "library", "symbol" and "fx" and an optional
// list "extra" of content operations ("put_game_score" or "put_text", each with its
// "target" and, for put_text, its text key "id"). The extras are checked when the module is
// read, so that making a shoutout never raises.

#include <map>
#include <string>
#include <vector>

#include "data/Value.h"
#include "display/text/TextStyle.h"
#include "platform/text/DropShadowFilter.h"

namespace kestrel {
class ApplicationContext;
class DisplayCollection;
}  // namespace kestrel

namespace match3 {

class GameFieldResources;

struct ShoutoutTemplateNode {
    std::string library;
    std::string symbol;
    std::string fx;
    // The extra tables, in order; each has a known "script" and a text "target".
    std::vector<kestrel::Value> extras;
};

struct ShoutoutTemplate {
    std::string id;
    bool modal = false;
    bool showOnOpponent = false;
    std::vector<ShoutoutTemplateNode> nodes;
};

class ShoutoutResources {
public:
    static constexpr const char* Module = "game.config.shoutouts";
    static constexpr const char* LogSender = "field-resources";
    static constexpr const char* WellDoneTitleFormat = "Text.Match3.WellDoneTitle";
    static constexpr const char* WellDoneScoreFormat = "Text.Match3.WellDoneScore";
    static constexpr const char* NoReshuffleFormat = "Text.Match3.NoReshuffle";
    static constexpr const char* NoMovesFormat = "Text.Match3.NoMoves";
    static constexpr const char* Moves1Format = "Text.Match3.Moves1";
    static constexpr const char* Moves2Format = "Text.Match3.Moves2";
    static constexpr const char* Moves5Format = "Text.Match3.Moves5";

    // Reads the module through the host's configuration loader, then builds the styles and
    // glows. A missing module leaves no templates (a warning names it: every shoutout is then
    // refused); a module that is not a table of templates, or a template of the wrong shape,
    // raises KestrelError "bad_config" naming the module and the shoutout, its parameter
    // "reason" holding the typed getters' text ("invalid value for 'modal': expected
    // Boolean") or "do not know how to apply extra " + the extra as JSON.
    void initialize(GameFieldResources& resources, kestrel::ApplicationContext& context);

    // The templates of a module's value (an empty Lua table converts to an empty list).
    static std::map<std::string, ShoutoutTemplate> ReadTemplates(const kestrel::Value& module);

    // The template of the id, or null.
    const ShoutoutTemplate* find(const std::string& id) const;

    std::map<std::string, ShoutoutTemplate> shoutouts;
    GameFieldResources* field = nullptr;
    kestrel::DisplayCollection* display = nullptr;

    kestrel::TextStylePtr wellDoneTitle = std::make_shared<kestrel::TextStyle>();
    kestrel::TextStylePtr wellDoneScore = std::make_shared<kestrel::TextStyle>();
    kestrel::TextStylePtr noReshuffle = std::make_shared<kestrel::TextStyle>();
    kestrel::TextStylePtr noMoves = std::make_shared<kestrel::TextStyle>();
    kestrel::TextStylePtr moves1 = std::make_shared<kestrel::TextStyle>();
    kestrel::TextStylePtr moves2 = std::make_shared<kestrel::TextStyle>();
    kestrel::TextStylePtr moves5 = std::make_shared<kestrel::TextStyle>();

    kestrel::platform::DropShadowFilter titleGlow = Glow(17);
    kestrel::platform::DropShadowFilter scoreGlow = Glow(8);
    kestrel::platform::DropShadowFilter textGlow = Glow(14);

private:
    // White, at distance 0 and angle 0, full opacity, strength 40.
    static kestrel::platform::DropShadowFilter Glow(double blur);
};

}  // namespace match3
