#pragma once
// One piece of a snake: tail, body or head, mirrored along or flipped across its direction,
// with 0 to 2 stripe marks. The open sides are the straight sides through which the piece
// joins its neighbours: the forward side unless it is a head, then the backward side unless
// it is a tail.

#include <cstdint>
#include <vector>

#include "match3/level/cover/CoverType.h"

namespace match3 {

class Direction;
class Side;

class CoverTypeSnake : public CoverType {
public:
    static constexpr int32_t TYPE_TAIL = 0;
    static constexpr int32_t TYPE_BODY = 1;
    static constexpr int32_t TYPE_HEAD = 2;
    static constexpr int32_t STRIPES_0 = 0;
    static constexpr int32_t STRIPES_1 = 1;
    static constexpr int32_t STRIPES_2 = 2;

    // A type outside 0..2 fails with LevelDataError "invalid_snake_type", stripes outside 0..2
    // with "invalid_snake_stripes".
    static const CoverTypeSnake& Get(int32_t type, bool mirror, bool flip,
                                     const Direction& direction, int32_t stripes = STRIPES_0);
    // The slot of the 128-slot table: type | mirror << 2 | flip << 3 | horizontal << 4 |
    // stripes << 5.
    static int32_t Slot(int32_t type, bool mirror, bool flip, const Direction& direction,
                        int32_t stripes);

    int32_t type() const { return type_; }
    bool mirror() const { return mirror_; }
    bool flip() const { return flip_; }
    const Direction& direction() const { return *direction_; }
    int32_t stripes() const { return stripes_; }
    const std::vector<const Side*>& openSides() const { return openSides_; }
    int32_t getLayer() const override;

protected:
    // "type", "mirror", "flip", "dir" (the direction id), "stripes".
    void storeData(kestrel::IStore& store) const override;

private:
    CoverTypeSnake(int32_t type, bool mirror, bool flip, const Direction& direction,
                   int32_t stripes);
    int32_t type_;
    bool mirror_;
    bool flip_;
    const Direction* direction_;
    int32_t stripes_;
    std::vector<const Side*> openSides_;
};

}  // namespace match3
