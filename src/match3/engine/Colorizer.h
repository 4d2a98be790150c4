#pragma once
// Gives new chips random colours that do not complete a match where they stand: requests are
// collected (an import, a generated chip) and applied together, in arrival order, with every
// draw from the engine generator.

#include <vector>

#include "match3/engine/ColorRequest.h"

namespace match3 {

class ColorGenerator;

class Colorizer {
public:
    explicit Colorizer(IColorizerBoard& board) : board_(board) {}

    void reset();
    // A frog goes to the frog requests, any other chip to the colour requests.
    void addRequest(IColorRequest& chip);
    void addFrogRequest(IFrogColorRequest& frog);
    // Up to maxRolls passes over the colour requests (a pass is repeated only when some chip
    // ran out of colours; on the last pass the first acceptable new colour stays even if it
    // matches), then one plain draw per frog. The requests stay until reset.
    void apply();

    EngineColor* takeColorForCell(EngineCell& cell);
    // Draws until a colour comes that is not in `colors` and is not super unless allowSuper.
    EngineColor* takeColorForCellWithRestricted(EngineCell& cell,
                                                const std::vector<EngineColor*>& colors,
                                                bool allowSuper);
    // Draws again while the result is super; none, without a draw, when no colour but super
    // has weight in the cell's generator.
    EngineColor* takeNormalColorForCell(EngineCell& cell);

private:
    ColorGenerator& generatorFor(EngineCell& cell);

    IColorizerBoard& board_;
    std::vector<IColorRequest*> requests_;
    std::vector<IFrogColorRequest*> frogs_;
};

}  // namespace match3
