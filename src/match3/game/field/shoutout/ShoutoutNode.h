#pragma once
// One symbol of a running shoutout (pooled): its content, made from the display collection or
// built in and drawn at 1.6875 times its size and resolution, a view that holds it, and an
// animatable transform that the node's effect function of "fx.effects" animates in the
// field's animation list. prerender copies the transform into the view. The node is alive
// from its start until its animation ends (completed or interrupted); a node whose effect
// function is missing, raises or answers no animation ends at its start, with an error in the
// log, so that it never holds a modal shoutout.

#include <cstdint>
#include <string>

#include "display/tree/DisplayObject.h"
#include "fx/props/PropTransform2D.h"

namespace kestrel {
class FX;
class FXWrap;
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class GameField;
class Shoutout;
class ShoutoutResources;
struct ShoutoutTemplateNode;

class ShoutoutNode {
public:
    static constexpr double Scale = 1.6875;
    static constexpr const char* LogSender = "shoutouts";

    // Makes the content (step by step: by library, scaled, held by a fresh view, the extras
    // applied); never raises for the content's sake, the extras being checked when read.
    static ShoutoutNode* Make(Shoutout& shoutout, GameField& field, ShoutoutResources& resources,
                              const ShoutoutTemplateNode& node);
    // The language of the "@" libraries: the text manager's locale when it is one of those
    // the libraries exist in, else "en-US".
    static std::string LibraryLanguage();

    // Puts the view in the layer and runs the effect with the transform.
    void start(GameField& field, kestrel::DisplayObject& layer);
    // Nothing: the animation runs in the field's animation list.
    void update(double) {}
    bool isAlive() const { return alive_; }
    void prerender();
    void dispose();

    kestrel::DisplayObject* content() const { return content_.get(); }
    kestrel::DisplayObject* view() const { return view_.get(); }
    kestrel::PropTransform2D& transform() { return transform_; }
    const std::string& effect() const { return fx_; }

private:
    friend class kestrel::FreeList<ShoutoutNode>;
    ShoutoutNode() = default;

    // The animation the effect answers, counted once for the caller; null when there is none
    // (logged).
    kestrel::FX* runEffect(GameField& field);

    Shoutout* shoutout_ = nullptr;
    GameField* field_ = nullptr;
    kestrel::DisplayObjectRef content_;
    kestrel::DisplayObjectRef view_;
    kestrel::PropTransform2D transform_;
    std::string fx_;
    kestrel::FXWrap* wrap_ = nullptr;
    bool alive_ = false;
};

}  // namespace match3
