/*
 * Turns one template node into a display object and plays its Lua effect on it. Make builds the
 * content from the built-in table or the display collection, hangs it in a view and applies the
 * extras; start puts that view in a layer and hands the animation from runEffect to the field's
 * list. The animation then changes transform_, which prerender copies to the view, until the
 * completion callback clears alive_. Nodes come from a shared pool, so the callbacks that may
 * outlast a node compare its generation before relying on it, and dispose must be called once for
 * each Make.
 */
#include "match3/game/field/shoutout/ShoutoutNode.h"

#include <utility>
#include <vector>

#include "display/atlas/DisplayCollection.h"
#include "display/text/Text.h"
#include "error/Error.h"
#include "fx/combinators/FXWrap.h"
#include "fx/list/FXList.h"
#include "log/Logger.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/shoutout/ShoutoutResources.h"
#include "math/Transform2D.h"
#include "shell/fx/LuaFXTypes.h"
#include "text/TextManager.h"
#include "utils/FreeList.h"

namespace match3 {
namespace {

kestrel::FreeList<ShoutoutNode>& Pool() {
    return kestrel::FreeList<ShoutoutNode>::Shared();
}

// The title's and score's shadow lies this many pixels below its label.
constexpr double ShadowDrop = 9;
constexpr const char* TextKeyPrefix = "match3.shoutout.";

// One row of the built-in symbols. Style and glow are pointers to members, so the constant table
// needs no resources object; CentredText reads them from the one it is given.
struct BuiltIn {
    const char* symbol;
    // Empty for the title and score pair.
    const char* key;
    kestrel::TextStylePtr ShoutoutResources::*style;
    double width, height;
    kestrel::platform::DropShadowFilter ShoutoutResources::*glow;
};

// MakeBuiltIn takes the first row whose symbol matches. A key is joined to the prefix, so no_moves
// is looked up as match3.shoutout.no_moves.
const BuiltIn BuiltIns[] = {
    {"WellDoneTitle", "", &ShoutoutResources::wellDoneTitle, 800, 180,
     &ShoutoutResources::titleGlow},
    {"WellDoneScore", "", &ShoutoutResources::wellDoneScore, 800, 180,
     &ShoutoutResources::scoreGlow},
    {"NoMoves", "no_moves", &ShoutoutResources::noMoves, 500, 60, &ShoutoutResources::textGlow},
    {"NoReshuffle", "no_reshuffle", &ShoutoutResources::noReshuffle, 500, 120,
     &ShoutoutResources::textGlow},
    {"1Move", "1_move", &ShoutoutResources::moves1, 500, 60, &ShoutoutResources::textGlow},
    {"2Moves", "2_moves", &ShoutoutResources::moves2, 500, 60, &ShoutoutResources::textGlow},
    {"5Moves", "5_moves", &ShoutoutResources::moves5, 500, 60, &ShoutoutResources::textGlow},
};

// A text of the style centred on the node's origin, glowing.
kestrel::DisplayRef<kestrel::Text> CentredText(const BuiltIn& b, ShoutoutResources& resources) {
    auto text = kestrel::DisplayObject::Make<kestrel::Text>(resources.*b.style, b.width, b.height);
    // Half the size back from the origin: a 500 by 60 text starts at (-250, -30), so scaling the
    // node keeps it centred.
    text->transform().setPosition(-b.width / 2, -b.height / 2);
    text->getNativeTextField()->setFilters({resources.*b.glow});
    return text;
}

// An unknown symbol matches no row and gives an empty node rather than null, so Make can scale and
// attach the result unchecked.
kestrel::DisplayObjectRef MakeBuiltIn(const std::string& symbol, ShoutoutResources& resources) {
    kestrel::DisplayObjectRef node = kestrel::DisplayObject::Make();
    for (const BuiltIn& b : BuiltIns) {
        if (symbol != b.symbol)
            continue;
        if (*b.key) {
            auto text = CentredText(b, resources);
            text->setText(kestrel::LocalizedText(TextKeyPrefix + std::string(b.key)));
            node->appendChild(text.get());
        } else {
            // The pair gets no wording here. An extra finds its text by these names, so renaming
            // either one breaks templates that target it.
            auto shadow = CentredText(b, resources);
            shadow->setName("shadow");
            shadow->setColor(0xFF000000u);
            shadow->setAlpha(0.25);
            // Replaces the position set by CentredText: at a height of 180 the shadow starts at y
            // = -90 + 9 = -81, the label at -90.
            shadow->transform().setPosition(-b.width / 2, -b.height / 2 + ShadowDrop);
            auto label = CentredText(b, resources);
            label->setName("label");
            node->appendChild(shadow.get());
            node->appendChild(label.get());
        }
        break;
    }
    return node;
}

kestrel::DisplayObjectRef MakeContent(const ShoutoutTemplateNode& node,
                                      ShoutoutResources& resources) {
    if (node.library == "builtin")
        return MakeBuiltIn(node.symbol, resources);
    // Without a display collection the content is an empty object, since Make dereferences the
    // result.
    if (!resources.display)
        return kestrel::DisplayObject::Make();
    // The @ is dropped and the language joined on without a separator: library "@title_" with
    // symbol "Win" becomes "title_en-US.Win" under en-US. Testing for an empty name first keeps
    // front() valid.
    if (!node.library.empty() && node.library.front() == '@')
        return resources.display->create(node.library.substr(1) + ShoutoutNode::LibraryLanguage() +
                                         "." + node.symbol);
    return resources.display->create(node.library + "." + node.symbol);
}

// The extras were checked when the module was read: a known script and a text target.
void ApplyExtra(const kestrel::Value& extra, kestrel::DisplayObject& content, GameField& field) {
    // These lookups are not checked for null because CheckExtra has already required the fields. A
    // new kind of extra needs its check there and its branch here.
    const kestrel::Record& table = *extra.asRecord();
    const std::string& script = table.find("script")->asString();
    auto* target =
        dynamic_cast<kestrel::Text*>(content.findChildByName(table.find("target")->asString()));
    // A name that matches no child, or a child that is not a text, leaves the content unchanged
    // and logs nothing.
    if (!target)
        return;
    if (script == "put_game_score") {
        const kestrel::Record vars{{"score", field.engine ? field.engine->score() : 0}};
        target->setHTMLText(kestrel::LocalizedText(field.isInteractive()
                                                       ? "game.shoutout.your_game_result"
                                                       : "game.shoutout.their_game_result",
                                                   &vars));
    } else {
        target->setHTMLText(kestrel::LocalizedText(table.find("id")->asString()));
    }
}

}  // namespace

std::string ShoutoutNode::LibraryLanguage() {
    const std::string& locale = kestrel::TextManager::Instance().getLocaleID();
    // The match is exact, so fr-FR, or a bare "de", ends up with en-US.
    if (locale == "de-DE" || locale == "en-US" || locale == "ru-RU")
        return locale;
    return "en-US";
}

ShoutoutNode* ShoutoutNode::Make(Shoutout& shoutout, GameField& field, ShoutoutResources& resources,
                                 const ShoutoutTemplateNode& node) {
    // The content is made before a node is taken, so a failure here leaves no half-filled node
    // outside the pool.
    kestrel::DisplayObjectRef content = MakeContent(node, resources);
    // A 500 wide built-in text ends up 843.75 wide. The scale sits on the content, not the view,
    // because prerender overwrites the view's transform.
    content->transform().setUniformScale(Scale);
    content->setOwnPrescale(Scale);
    ShoutoutNode* made = Pool().Take();
    made->shoutout_ = &shoutout;
    made->field_ = &field;
    made->view_ = kestrel::DisplayObject::Make();
    made->view_->appendChild(content.get());
    made->content_ = std::move(content);
    made->fx_ = node.fx;
    // A pooled node may carry values from an earlier use, so the animation state is set again
    // here.
    made->wrap_ = nullptr;
    made->alive_ = true;
    made->transform_.reset();
    for (const kestrel::Value& extra : node.extras)
        ApplyExtra(extra, *made->content_, field);
    return made;
}

// Calls the effect function with this node's transform as its one argument and converts the one
// result. A failure in the function or its conversion is logged and gives null, which start treats
// as an animation that has already ended.
kestrel::FX* ShoutoutNode::runEffect(GameField& field) {
    kestrel::LuaState* lua = field.resources.lua.get();
    if (!lua) {
        kestrel::Log.error(LogSender, "Shoutout effect $(name) has no Lua thread to run on",
                           kestrel::Record{{"name", fx_}});
        return nullptr;
    }
    // Restoring this height at the end removes whatever was pushed, whichever branch ran.
    const int top = lua->getTop();
    kestrel::FX* node = nullptr;
    try {
        if (!field.resources.fx.pushFunction(fx_, *lua) || !lua->isFunction(-1)) {
            kestrel::Log.error(LogSender, "Shoutout effect $(name) not found",
                               kestrel::Record{{"name", fx_}});
        } else {
            // The script may keep the transform after the node has gone back to its pool. The
            // wrapper's check then sees a different generation and reports the transform as no
            // longer valid.
            ShoutoutNode* self = this;
            const uint32_t generation = kestrel::FreeList<ShoutoutNode>::generationOf(self);
            lua->pushObjectAs(std::make_shared<kestrel::LuaPropTransform>(
                                  &transform_,
                                  [self, generation] {
                                      return kestrel::FreeList<ShoutoutNode>::generationOf(self) ==
                                             generation;
                                  },
                                  kestrel::luafx::PropTransform2DType),
                              kestrel::luafx::PropTransform2DType);
            // A raising effect is logged by the call itself.
            if (lua->pcall(1, 1, "shoutout effect '" + fx_ + "'") >= 0) {
                node = kestrel::LuaFXTypes::ToNode(*lua, -1);
                if (!node)
                    kestrel::Log.error(LogSender, "Shoutout effect $(name) gave no animation",
                                       kestrel::Record{{"name", fx_}});
            }
        }
    } catch (const std::exception& e) {
        kestrel::Log.error(LogSender, "Shoutout effect $(name) failed: $(e)",
                           kestrel::Record{{"name", fx_}, {"e", std::string(e.what())}});
        // The exception may come after node was set, and an effect that failed must not be counted
        // or run.
        node = nullptr;
    }
    // Counted for the caller before the result leaves the stack.
    if (node)
        node->incRef();
    // Dropping the result may release Lua's hold on the animation, so the count above has to come
    // first.
    lua->setTop(top);
    return node;
}

void ShoutoutNode::start(GameField& field, kestrel::DisplayObject& layer) {
    layer.appendChild(view_.get());
    kestrel::FX* node = runEffect(field);
    if (!node) {
        // The view stays in the layer until dispose; only the alive flag tells the owner that this
        // node is finished.
        alive_ = false;
        return;
    }
    kestrel::FXWrap* wrap = field.fxList.run(node);
    // Gives back the count from runEffect, and only after the list has been handed the animation.
    node->decRef();
    // Set before the callback is installed, because the callback ends the node only if wrap_ is
    // still the wrap that finished.
    wrap_ = wrap;
    ShoutoutNode* self = this;
    const uint32_t generation = kestrel::FreeList<ShoutoutNode>::generationOf(self);
    // The list runs the completion before it lets the wrap go; a node back in its pool (or
    // taken again) is left alone.
    wrap->setCompletionCallback([self, generation](kestrel::FXWrap* done) {
        if (kestrel::FreeList<ShoutoutNode>::generationOf(self) != generation ||
            self->wrap_ != done)
            return;
        self->wrap_ = nullptr;
        self->alive_ = false;
    });
}

void ShoutoutNode::prerender() {
    // The animation writes only to transform_, so its changes reach the screen through this copy.
    // Alpha is not part of the view's transform and is set separately.
    transform_.fillTransform(view_->transform());
    view_->setAlpha(transform_.alpha.render());
}

void ShoutoutNode::dispose() {
    // Giving the same node back twice could hand it to two owners at once.
    if (!kestrel::FreeList<ShoutoutNode>::isLive(this))
        throw kestrel::Error("double free");
    if (view_)
        view_->removeFromParent();
    transform_.reset();
    // wrap_ is emptied before the interruption, so a completion callback run by it finds no match
    // and returns. field_ is still needed here and is cleared further down.
    if (kestrel::FXWrap* wrap = std::exchange(wrap_, nullptr))
        field_->fxList.interrupt(wrap);
    alive_ = false;
    for (kestrel::DisplayObjectRef* node : {&content_, &view_}) {
        // The display tree may have disposed either object already, so each is checked before its
        // reference is dropped.
        if (*node && !(*node)->disposed())
            (*node)->dispose();
        node->reset();
    }
    fx_.clear();
    shoutout_ = nullptr;
    field_ = nullptr;
    // Comes last, since the pool may hand the node out again from here on.
    Pool().Give(this);
}

}  // namespace match3
