#pragma once
// A chip waiting for the colorizer: the request the colorizer serves for the cell the chip
// stands in when the requests are applied (none once it has left every cell). A frog's request
// is served by the frog draw instead.

#include "match3/engine/ColorRequest.h"

namespace match3 {

class Chip;

class ChipColorRequest final : public IColorRequest, public IFrogColorRequest {
public:
    explicit ChipColorRequest(Chip& chip) : chip_(&chip) {}

    EngineCell* targetCell() const override;
    EngineColor* getColor() const override;
    bool willAcceptColor(EngineColor* color) const override;
    void colorize(EngineColor* color) override;
    IFrogColorRequest* asFrogRequest() override;
    void setFrogColor(EngineColor* color) override;

    Chip& chip() const { return *chip_; }

private:
    Chip* chip_;
};

}  // namespace match3
