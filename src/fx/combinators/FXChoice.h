#pragma once
// Takes one of two branches by what its reader gives on the first advance: lhs on true, rhs
// otherwise. The chosen branch's continuation takes the choice's place, so the reader is read
// once; both branches are started with the choice.

#include "fx/combinators/FXBinary.h"

namespace kestrel {

class IChoiceValue;

class FXChoice final : public FXBinary {
public:
    // Counts the reader and both branches; the reader must be given.
    static FXChoice* Make(IChoiceValue* reader, FX* lhs, FX* rhs);

    FX* advance(FXRunContext& ctx, double dt) override;
    // Finishes the branch the reader selects now.
    void finish(FXRunContext& ctx) override;
    // Releases everything without interrupting either branch.
    void interrupt(FXRunContext& ctx) override;
    FX* clone() override;

protected:
    void dispose() override;

private:
    FXChoice(IChoiceValue* reader, FX* lhs, FX* rhs);

    IChoiceValue* reader_;
};

}  // namespace kestrel
