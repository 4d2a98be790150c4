#pragma once
// The field object of a plate on the border between two cells. While its tile status is on it
// belongs to its kind's border network: it holds the two corner nodes at the ends of its
// segment and a tile request on each (the first on `firstNodeSide`, the second on the opposite
// side), and its view draws nothing. With the status off (a wave spawn hiding it, or an effect)
// it keeps the nodes but not the requests, and its view draws the plate's stand-alone piece.
// While nodes are held the requests are registered exactly when the status is on; the view is
// isolated exactly when the status is off. Pooled.
//
// Segment ends of the border on a side of cell (row, column), node (r, c) being the corner at
// the top-left of cell (r, c):
//   Left   (row, column)     (row + 1, column)      Bottom, then Top
//   Right  (row, column + 1) (row + 1, column + 1)  Bottom, then Top
//   Top    (row, column)     (row, column + 1)      Right, then Left
//   Bottom (row + 1, column) (row + 1, column + 1)  Right, then Left

#include <cstdint>
#include <string>

#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/tile/ITileObjectBase.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class BorderTileNode;
class BorderTileRenderer;
class PlateView;
class Side;

class PlateObject : public FieldObject, public ITileObjectBase {
public:
    // An object from the pool that owns `view` and registers in `renderer`'s network, with the
    // tile status on and no node held yet.
    static PlateObject* Make(BorderTileRenderer& renderer, PlateView& view);

    // Places the container in the middle of the border (vertical: between the cell and its
    // right neighbour, side Right; horizontal: between the cell and the one below, side
    // Bottom), then updateTile. Uses the field's cell size once the object is on a field.
    void placeAtBorderPosition(int32_t row, int32_t column, bool vertical);
    // Records the border, releases the nodes held (with their requests) and takes the two end
    // nodes anew, with their requests while the status is on. Calling it again with the same
    // border leaves every count as it was.
    void updateTile(int32_t row, int32_t column, const Side& side);
    void setTileStatus(bool flag) override;
    // The base (the view transform's alpha to 0), then the tile status off.
    void hideWaveSpawn() override;

    bool tileStatus() const { return tileStatus_; }
    bool requestsRegistered() const { return registered_; }
    int32_t row() const { return row_; }
    int32_t column() const { return column_; }
    // Null before the first updateTile.
    const Side* side() const { return side_; }
    const Side* firstNodeSide() const { return firstNodeSide_; }
    // Null while no node is held.
    const BorderTileNode* firstNode() const { return first_; }
    const BorderTileNode* secondNode() const { return second_; }
    BorderTileRenderer* renderer() const { return renderer_; }
    // Null once the object is destroyed.
    PlateView* view() const { return view_; }
    ObjectView* primaryView() const override;

    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    void prerender() override;
    // The base, then the view is disposed and the nodes released with their requests.
    void destroy() override;
    // Destroys and returns the object to its pool; a second dispose is refused.
    void dispose() override;
    std::string className() const override { return "match3::PlateObject"; }

protected:
    friend class kestrel::FreeList<PlateObject>;
    PlateObject() = default;
    ~PlateObject() override = default;

    void initializePlate(BorderTileRenderer& renderer, PlateView& view);
    void onOrderTokenChanged(OrderToken* token) override;

private:
    void addRequests();
    void removeRequests();
    void releaseNodes();

    BorderTileRenderer* renderer_ = nullptr;
    PlateView* view_ = nullptr;
    int32_t row_ = 0;
    int32_t column_ = 0;
    const Side* side_ = nullptr;
    const Side* firstNodeSide_ = nullptr;
    BorderTileNode* first_ = nullptr;
    BorderTileNode* second_ = nullptr;
    bool tileStatus_ = true;
    bool registered_ = false;
};

}  // namespace match3
