#pragma once
// The subchip flow node bound to an active cell: the subchip arriving in or resting at it.

namespace match3 {

class Field;
class Subchip;

class SubchipCell {
public:
    void initializeTurn(Field&) {}

    Subchip* incoming = nullptr;
};

}  // namespace match3
