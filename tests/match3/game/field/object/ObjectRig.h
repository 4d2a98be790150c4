#pragma once
// Field object test helpers: a field over bare resources with fixed tunables, a view and a
// listener that note what reaches them, and objects with a primary view or several views.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match3/game/field/GameField.h"
#include "match3/game/field/object/BaseFieldObject.h"
#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/object/IFieldObjectListener.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/ObjectViewProxy.h"
#include "match3/game/field/view/OrderTokenPool.h"

namespace match3::objecttesting {

using Notes = std::vector<std::string>;

// A plain view that notes the tag actions it receives.
class NotingView final : public ObjectView {
public:
    explicit NotingView(int32_t layer) {
        initializeObjectView();
        setSortLayer(layer);
    }
    void on_message(const std::string& tag, const std::string& action) override {
        notes.push_back(tag + " " + action);
    }
    Notes notes;
};

class NotingListener final : public IFieldObjectListener {
public:
    explicit NotingListener(std::string name, Notes& notes)
        : name_(std::move(name)), notes_(notes) {}
    void onDisposed(FieldObject&) override {
        notes_.push_back(name_ + " disposed");
        if (onDisposedDo)
            onDisposedDo();
    }
    void onTagNotified(FieldObject&, const std::string& tag, const std::string& action) override {
        notes_.push_back(name_ + " " + tag + " " + action);
    }
    void onPrimaryViewChanged(FieldObject&, ObjectView*, ObjectView*) override {
        notes_.push_back(name_ + " primary");
    }
    std::function<void()> onDisposedDo;

private:
    std::string name_;
    Notes& notes_;
};

// A field object whose primary view is a noting view, registered while on a field.
class ViewedObject final : public FieldObject {
public:
    explicit ViewedObject(int32_t layer = 500) : primary(layer) { initializeFieldObject(); }
    // Leaves the field first, so a test's object never outlives its place there.
    ~ViewedObject() override {
        if (GameField* owner = field())
            owner->removeObject(*this);
        if (containerTransform())
            FieldObject::destroy();
    }
    ObjectView* primaryView() const override { return const_cast<NotingView*>(&primary); }
    void onAddedToField(GameField& field) override {
        FieldObject::onAddedToField(field);
        field.viewContainer.addView(primary);
    }
    void onRemovedFromField() override {
        field()->viewContainer.removeView(primary);
        FieldObject::onRemovedFromField();
    }
    void onOrderTokenChanged(OrderToken* token) override { primary.setToken(token); }
    void prerender() override {
        getConcatenatedMatrix(primary.matrix());
        primary.setAlpha(concatenatedAlpha());
    }
    // The field removes and disposes the object; it stays in the test's hands.
    void dispose() override { FieldObject::destroy(); }
    void setTargets(const Limits& offset, double height) { setLimitTargets(offset, height); }

    NotingView primary;
};

// An attachable object with proxy views at the given layers.
class MultiViewObject : public BaseFieldObject {
public:
    explicit MultiViewObject(std::vector<int32_t> layers) {
        initializeBaseObject();
        for (int32_t layer : layers)
            addView(*ObjectViewProxy::Make(nullptr, layer));
    }
    ~MultiViewObject() override {
        if (GameField* owner = field())
            owner->removeObject(*this);
        if (containerTransform())
            BaseFieldObject::destroy();
    }
    void dispose() override { BaseFieldObject::destroy(); }
    // Forces an attach state, as a broken subclass could.
    void forceAttachType(int32_t type) { attachType = type; }
    void setTargets(const Limits& offset, double height) { setLimitTargets(offset, height); }
};

// What a view holds against what a full prerender writes, bit for bit; true when they match.
inline bool HoldsFullNumbers(FieldObject& object, const ObjectView& view) {
    kestrel::Matrix2D full;
    object.getConcatenatedMatrix(full);
    const kestrel::Matrix2D& held = view.matrix();
    const double got[7] = {held.a, held.b, held.c, held.d, held.tx, held.ty, view.alpha()};
    const double want[7] = {
        full.a, full.b, full.c, full.d, full.tx, full.ty, object.concatenatedAlpha()};
    return std::equal(got, got + 7, want);
}

// A field over resources that were never loaded, with the tunables set by hand: offset limits
// of 20 px and a height limit of 0.3.
class BareFieldTest : public ::testing::Test {
protected:
    static constexpr double MaxOffset = 20;
    static constexpr double MaxHeight = 0.3;

    static GameFieldResources& Tuned(GameFieldResources& resources) {
        resources.gameConstants.MaxOffset = MaxOffset;
        resources.gameConstants.MaxHeight = MaxHeight;
        return resources;
    }

    GameFieldResources resources;
    OrderTokenPool pool;
    std::unique_ptr<GameField> field = std::make_unique<GameField>(Tuned(resources), true, pool);
};

}  // namespace match3::objecttesting
