/*
 * Picks colours by drawing from a cell's generator until one meets the caller's conditions or none
 * is left. Requests are kept as plain pointers, so the chips and frogs must outlive them until
 * reset. The generator comes from generatorFor, and cells with their own weights share one ad hoc
 * object, so each method finishes with one cell before asking for the next.
 */
#include "match3/engine/Colorizer.h"

#include <algorithm>

#include "match3/engine/ColorSet.h"

namespace match3 {

void Colorizer::reset() {
    requests_.clear();
    frogs_.clear();
}

void Colorizer::addRequest(IColorRequest& chip) {
    if (IFrogColorRequest* frog = chip.asFrogRequest())
        frogs_.push_back(frog);
    else
        requests_.push_back(&chip);
}

void Colorizer::addFrogRequest(IFrogColorRequest& frog) {
    frogs_.push_back(&frog);
}

ColorGenerator& Colorizer::generatorFor(EngineCell& cell) {
    ColorSet& colors = board_.colorSet();
    if (const CellColorWeight* weights = board_.colorWeightOf(cell))
        return colors.makeAdhocGeneration(*weights);
    return colors.generation;
}

void Colorizer::apply() {
    if (requests_.empty() && frogs_.empty())
        return;
    EngineRNG& rng = board_.engineRng();
    const int32_t passes = board_.maxRolls();
    // A repeated pass recolours every chip that has a cell, even those already settled, since a
    // chip's current colour is skipped. This changes the surroundings for a chip that found
    // nothing before. With maxRolls of 1 the first pass is also the last, so no match check is
    // made.
    for (int32_t pass = 1; pass <= passes; ++pass) {
        bool ranOut = false;
        for (IColorRequest* chip : requests_) {
            EngineCell* cell = chip->targetCell();
            if (!cell)
                continue;
            ColorGenerator& generator = generatorFor(*cell);
            generator.begin();
            for (;;) {
                EngineColor* color = generator.takeNext(rng);
                if (!color) {
                    ranOut = true;
                    break;
                }
                EngineColor* previous = chip->getColor();
                if (color == previous || !chip->willAcceptColor(color))
                    continue;
                // The colour is put on before the check because hasMatchAround receives only the
                // cell. If it matches, the previous colour goes back, so a chip that runs out of
                // colours ends the pass as it began.
                chip->colorize(color);
                if (pass == passes || !board_.hasMatchAround(*cell))
                    break;
                chip->colorize(previous);
            }
        }
        if (!ranOut)
            break;
    }
    for (IFrogColorRequest* frog : frogs_) {
        EngineCell* cell = frog->targetCell();
        if (!cell)
            continue;
        ColorGenerator& generator = generatorFor(*cell);
        generator.begin();
        frog->setFrogColor(generator.takeNext(rng));
    }
}

EngineColor* Colorizer::takeColorForCell(EngineCell& cell) {
    ColorGenerator& generator = generatorFor(cell);
    generator.begin();
    return generator.takeNext(board_.engineRng());
}

EngineColor* Colorizer::takeColorForCellWithRestricted(EngineCell& cell,
                                                       const std::vector<EngineColor*>& colors,
                                                       bool allowSuper) {
    ColorGenerator& generator = generatorFor(cell);
    generator.begin();
    EngineColor* super = board_.colorSet().getSuperColor();
    // The draws continue one sequence without a new begin, so the search ends with none once the
    // generator has nothing more to give.
    while (EngineColor* color = generator.takeNext(board_.engineRng())) {
        if (std::find(colors.begin(), colors.end(), color) != colors.end())
            continue;
        if (color == super && !allowSuper)
            continue;
        return color;
    }
    return nullptr;
}

EngineColor* Colorizer::takeNormalColorForCell(EngineCell& cell) {
    EngineColor* super = board_.colorSet().getSuperColor();
    {
        // Redrawing could never end when super is the only colour with weight.
        ColorGenerator& generator = generatorFor(cell);
        // Super's bit is 64, so the mask is 255 without 64, which is 191. This generator is not
        // used after the block, since takeColorForCell sets it up again.
        generator.begin(EngineColor::AllMask & ~super->colorMask);
        if (!generator.takeFirst())
            return nullptr;
    }
    for (;;) {
        EngineColor* color = takeColorForCell(cell);
        if (color != super)
            return color;
    }
}

}  // namespace match3
