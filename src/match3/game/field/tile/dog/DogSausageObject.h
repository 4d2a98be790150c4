#pragma once
// A sausage link on the board: a body with optional rounded caps (DogSausageView) and two
// connection pieces (DogSausageConnector) that join it to the links ahead (toward the dog) and
// behind. Each end is worked out every frame from the neighbours unless an effect or the
// presenter forces it:
//   - an automatic end is a connector where a link of the same side lies next to it, else a cap;
//   - the joint between two shown links is drawn once, by the front connector of the one behind;
//   - a connector toward a link that is not shown is drawn cut at the own cell's edge;
//   - a link being removed is no neighbour, nor is one of another side.
// The body holds one slice, so when both ends cut, the back end's cut holds.

#include <cstdint>
#include <string>

#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class CoverSausage;
class GameField;
class Side;

class DogSausageView final : public CellLayerView {
public:
    static DogSausageView* Make(const Side& side);

    const Side* side() const { return side_; }
    bool needFront = true;
    bool needBack = true;

    // The body, turned a quarter for vertical sides, and the caps asked for; the front cap on
    // the side the link faces.
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<DogSausageView>;
    DogSausageView() = default;
    ~DogSausageView() override = default;

    const Side* side_ = nullptr;
};

// The connection piece on one end of a link; shown only while `visible()`.
class DogSausageConnector final : public CellLayerView {
public:
    // Below this size of the sausage's scale on the connector's axis the piece is not drawn:
    // its length and place are divided by that scale.
    static constexpr double LeastScale = 1e-6;

    static DogSausageConnector* Make(const Side& side);

    const Side* side() const { return side_; }
    int32_t row() const { return row_; }
    int32_t column() const { return column_; }

    void onPlacedInCellPosition(int32_t row, int32_t column) override;
    // On the cell edge of its side whatever the sausage's scale, its length along the axis
    // divided by that scale.
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    // A cut is applied to the box of ±200 around the origin.
    void getAABB(const kestrel::Matrix2D& matrix, kestrel::AABB& box) const override;
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<DogSausageConnector>;
    DogSausageConnector() = default;
    ~DogSausageConnector() override = default;

    const Side* side_ = nullptr;
    int32_t row_ = 0;
    int32_t column_ = 0;
};

class DogSausageObject final : public CellLayerObject {
public:
    static constexpr int32_t EndAuto = -1;
    static constexpr int32_t EndSmooth = 0;
    static constexpr int32_t EndDangling = 1;
    static constexpr int32_t EndConnector = 2;
    static constexpr int32_t FrontEnd = 0;
    static constexpr int32_t BackEnd = 1;

    static DogSausageObject* Make(CoverSausage& cover);

    // The link that counts as a neighbour: in the cell (shown or not, active or not), on the
    // layer of the side's direction, of that very side and not being removed; else null.
    static CoverSausage* GetSausage(GameField& field, int32_t row, int32_t column,
                                    const Side& side);
    static bool HasSausage(GameField& field, int32_t row, int32_t column, const Side& side) {
        return GetSausage(field, row, column, side) != nullptr;
    }

    // EndAuto releases a forced end (and queues a tile update); another state forces it. Then
    // the ends are recomputed. An unknown state raises "bad end state " with the number, an
    // end other than FrontEnd and BackEnd "bad end " with the number.
    void setEndState(int32_t end, int32_t state);
    // Cuts the body and both connectors beyond the edge of the cell on the side, until
    // endSlicing.
    void beginSlicing(int32_t row, int32_t column, const Side& side);
    void endSlicing();
    // The link goes into the dog's mouth at (x, y) over time seconds: "SausageConsumed" is its
    // dead effect and the engine's reference is dropped.
    void consume(double x, double y, double time);

    // "front-end" and "back-end" with "dangling", "connector", "smooth" or "auto" set that end
    // ("bad end state " with the action for anything else); "slicing" with "end" ends the
    // slice; every other tag goes to the base.
    void notifyTag(const std::string& tag, const std::string& action) override;
    void placeAtCellPosition(int32_t row, int32_t column) override;
    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    void update(double dt) override;
    void prerender() override;
    void destroy() override;
    void dispose() override;
    std::string className() const override { return "match3::DogSausageObject"; }

    // Recomputes the ends at the object's cell; nothing off a field.
    void updateEnds();

    const Side& side() const { return *side_; }
    DogSausageView* sausage() const;
    DogSausageConnector* connectorFront() const { return connectorFront_; }
    DogSausageConnector* connectorBack() const { return connectorBack_; }
    int32_t frontEnd() const { return frontEnd_; }
    int32_t backEnd() const { return backEnd_; }
    bool frontEndForced() const { return frontEndForced_; }
    bool backEndForced() const { return backEndForced_; }
    bool slicingEnabled() const { return slicingEnabled_; }

    // The engine tick of the last shake the presenter started; -1 at creation.
    int32_t shakenAt = -1;

protected:
    void doUpdateTile(int32_t row, int32_t column) override;
    void onOrderTokenChanged(OrderToken* token) override;

private:
    friend class kestrel::FreeList<DogSausageObject>;
    DogSausageObject() = default;
    ~DogSausageObject() override = default;

    // The slice of the body and both connectors at the edge of the cell on the side.
    void sliceAll(int32_t row, int32_t column, const Side& side);
    void clearSlices();
    // The object shown for the neighbour link in the cell, if any.
    DogSausageObject* neighbourAt(GameField& field, int32_t row, int32_t column) const;

    const Side* side_ = nullptr;
    DogSausageConnector* connectorFront_ = nullptr;
    DogSausageConnector* connectorBack_ = nullptr;
    int32_t frontEnd_ = EndDangling;
    int32_t backEnd_ = EndDangling;
    bool frontEndForced_ = false;
    bool backEndForced_ = false;
    bool slicingEnabled_ = false;
};

}  // namespace match3
