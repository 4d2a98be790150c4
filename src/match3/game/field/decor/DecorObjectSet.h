#pragma once
// The decor on screen: one holder per engine decor piece, linked to its cell, loaded and
// unloaded with the cells the camera streams, and the search for the active trap: of all trap
// marks only the first one the character will reach along its road shows its pointer, an
// arrow turned the way the road goes on from there.
//
// A decor already held is not added twice. Holders are made new for each piece; a trap
// pointer that hides stays on the board until its "HideTrap" effect has ended.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/view/ObjectView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class Decor;
class GameField;
class Side;

// The base of decor field objects: two empty hooks; not pooled, dispose only destroys.
class DecorObject : public FieldObject {
public:
    virtual void startAppear() {}
    virtual void startDisappear() {}
};

class TrapView final : public ObjectView {
public:
    // One instance of the field's trap pointer effect ("Piggy_arrow").
    static TrapView* Make(GameField& field);

    void update(double dt) override;
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    void destroy() override;
    void dispose() override;
    kestrel::DisplayObject* effect() const { return effect_.get(); }

private:
    friend class kestrel::FreeList<TrapView>;
    TrapView() = default;
    ~TrapView() override = default;

    kestrel::DisplayObjectRef effect_;
};

// Pooled, as every field object of the tree, so that the field's dispose gives it back.
class TrapPointer final : public DecorObject {
public:
    static TrapPointer* Make(GameField& field, int32_t row, int32_t column);

    // The container's angle in degrees: right 0, down 90, left 180, up -90.
    void setSide(const Side& side);
    // "HideTrap" as the dead effect.
    void startDisappear() override;
    void update(double dt) override;
    void prerender() override;
    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    ObjectView* primaryView() const override { return view_; }
    void destroy() override;
    void dispose() override;

    int32_t row() const { return row_; }
    int32_t column() const { return column_; }
    std::string className() const override { return "match3::TrapPointer"; }

protected:
    void onOrderTokenChanged(OrderToken* token) override;

private:
    friend class kestrel::FreeList<TrapPointer>;
    TrapPointer() = default;
    ~TrapPointer() override = default;

    TrapView* view_ = nullptr;
    int32_t row_ = 0;
    int32_t column_ = 0;
};

class DecorObjectHolder {
public:
    virtual ~DecorObjectHolder() = default;
    void initialize(const Decor& decor) { decor_ = &decor; }
    const Decor* decor() const { return decor_; }
    virtual void load(GameField&, bool) {}
    virtual void unload(GameField&) {}
    virtual void destroy() {}
    virtual void dispose() {}

private:
    const Decor* decor_ = nullptr;
};

class TrapDecorHolder final : public DecorObjectHolder {
public:
    ~TrapDecorHolder() override;

    void load(GameField& field, bool animate) override;
    void unload(GameField& field) override;
    void showTrap(const Side* side);
    void hideTrap();
    void destroy() override;

    TrapPointer* object() const { return object_; }
    const Side* side() const { return side_; }
    GameField* field() const { return field_; }

private:
    void showPointer(bool animate);
    void hidePointer();

    TrapPointer* object_ = nullptr;
    const Side* side_ = nullptr;
    GameField* field_ = nullptr;
};

class DecorObjectSet {
public:
    // The longest road the trap search follows.
    static constexpr int32_t MaxTrapSteps = 128;

    explicit DecorObjectSet(GameField& field) : gameField_(field) {}
    ~DecorObjectSet();
    DecorObjectSet(const DecorObjectSet&) = delete;
    DecorObjectSet& operator=(const DecorObjectSet&) = delete;

    // A decor already held stays once; loaded at once when its cell is.
    void add(const Decor& decor, bool animate = true);
    // A decor not held changes nothing.
    void remove(const Decor& decor);
    // Drops every holder (a shown pointer stays: the field removes its objects in the same
    // reset); the loaded cells stay.
    void reset();
    // The engine's decor list, each added with its animation.
    void reload(const std::vector<Decor*>& decors);
    void onCellLoaded(int32_t row, int32_t column);
    void onCellUnloaded(int32_t row, int32_t column);
    // Finds the trap ahead of the character and makes it the active one. The field runs it
    // after a reload, after each decor report, when the character starts a walk and when the
    // camera sets off for a new frame.
    void updateTraps();

    size_t size() const { return decors_.size(); }
    bool contains(const Decor& decor) const;
    TrapDecorHolder* activeTrap() const { return activeTrap_; }
    bool isCellLoaded(int32_t row, int32_t column) const {
        return loadedCells_.count({row, column}) != 0;
    }
    // The trap holder of a decor, or null.
    TrapDecorHolder* trapOf(const Decor& decor) const;

private:
    using Key = std::pair<int32_t, int32_t>;
    // The first trap holder linked to the cell, or null.
    TrapDecorHolder* trapAt(int32_t row, int32_t column) const;

    GameField& gameField_;
    std::vector<std::unique_ptr<DecorObjectHolder>> decors_;
    std::map<Key, std::vector<DecorObjectHolder*>> cellLink_;
    std::set<Key> loadedCells_;
    TrapDecorHolder* activeTrap_ = nullptr;
};

}  // namespace match3
