#pragma once
// Creates an effect object on its field object when the tree reaches it: the named effect
// ("@lightning" and "@altlightning" are the field's two lightning templates, any other name an
// effect symbol of the field's resource builder) at the action's sort layer, attached to the
// object by the attach mode, put in the draw order by the order, stopped by the object's tag
// messages when a tag is given, and handed to the callback (an effect of the name run with the
// new object's view and container transforms, or a Lua function run with its container and
// view transforms).
//
// The action listens to its object from the moment it is built: a "stop" or "stopimmediate"
// message of its tag marks it stopped, and the object's disposal makes it forget the object;
// either way it then creates nothing (nor does a clone made afterwards, which copies the mark).
// The parent layers (AfterParent, BeforeParent) need the view the effect hangs in: an effect
// not attached to a primary view is drawn on ParentlessLayer instead.

#include <cstdint>
#include <memory>
#include <string>

#include "match3/game/field/action/FXAction.h"
#include "match3/game/field/object/IFieldObjectListener.h"

namespace kestrel {
class LuaReference;
}

namespace match3 {

class FieldObject;

class FXParticle final : public FXAction {
public:
    // Draw-order moves of the new effect.
    static constexpr int32_t OrderNone = 0;
    static constexpr int32_t OrderBeforeThis = 1;
    static constexpr int32_t OrderAfterThis = 2;
    static constexpr int32_t OrderSmallest = 3;
    static constexpr int32_t ParentlessLayer = 500;

    // The attach mode is one of BaseFieldObject's attach requests (0 to 4), the order one of
    // the Order values. A callback name without callbackNamed, or a null callback function,
    // means none; a name wins over a function.
    static FXParticle* Make(FieldObject& object, std::string name, int32_t attach, std::string tag,
                            bool callbackNamed, std::string callbackName,
                            std::shared_ptr<kestrel::LuaReference> callbackFunction, int32_t layer,
                            int32_t order);

    kestrel::FX* clone() override;

    void onDisposed(FieldObject& object);
    void onTagNotified(FieldObject& object, const std::string& tag, const std::string& action);

    bool stopped() const { return stopped_; }
    FieldObject* object() const { return object_; }
    int32_t attach() const { return attach_; }
    int32_t layer() const { return layer_; }
    int32_t order() const { return order_; }
    const std::string& tag() const { return tag_; }

protected:
    // An order outside 0 to 3 raises "unknown OrderToken rendering order" before anything is
    // made.
    void perform(kestrel::FXRunContext& ctx) override;
    // Stops listening and lets go of the callback function.
    void dispose() override;

private:
    FXParticle(FieldObject* object, std::string name, int32_t attach, std::string tag,
               bool callbackNamed, std::string callbackName,
               std::shared_ptr<kestrel::LuaReference> callbackFunction, int32_t layer,
               int32_t order, bool stopped);

    // The action's ear on its object. A member rather than a second base, so that the node
    // stays a single-inheritance class: the node handle's type checks cost less on it.
    class Listener final : public IFieldObjectListener {
    public:
        explicit Listener(FXParticle& particle) : particle_(particle) {}
        void onDisposed(FieldObject& object) override { particle_.onDisposed(object); }
        void onTagNotified(FieldObject& object, const std::string& tag,
                           const std::string& action) override {
            particle_.onTagNotified(object, tag, action);
        }
        void onPrimaryViewChanged(FieldObject&, ObjectView*, ObjectView*) override {}

    private:
        FXParticle& particle_;
    };

    Listener listener_{*this};
    FieldObject* object_;
    std::string name_;
    std::string tag_;
    std::string callbackName_;
    std::shared_ptr<kestrel::LuaReference> callbackFunction_;
    int32_t attach_;
    int32_t layer_;
    int32_t order_;
    bool callbackNamed_;
    bool stopped_;
};

}  // namespace match3
