/*
 * Picks a branch through the reader and lets that branch's continuation replace the choice; the
 * other branch is released when the choice itself is disposed. A null reader marks a choice that
 * has been disposed, which advance, finish and clone check for.
 */
#include "fx/combinators/FXChoice.h"

#include "error/Error.h"
#include "fx/combinators/FXZero.h"
#include "fx/combinators/IChoiceValue.h"

namespace kestrel {

FXChoice* FXChoice::Make(IChoiceValue* reader, FX* lhs, FX* rhs) {
    if (!reader)
        throw Error("choice needs a reader");
    return new FXChoice(reader, lhs, rhs);
}

FXChoice::FXChoice(IChoiceValue* reader, FX* lhs, FX* rhs)
    : FXBinary(lhs, rhs), reader_(hold(reader)) {}

FX* FXChoice::advance(FXRunContext& ctx, double dt) {
    if (!reader_)
        return nullptr;
    // A reference to the member, so the continuation is stored back and stays counted by the
    // choice until the holder has counted it.
    FX*& branch = reader_->readValue() ? lhs_ : rhs_;
    if (branch)
        branch = updatePtr(branch, branch->advance(ctx, dt));
    return branch;
}

void FXChoice::finish(FXRunContext& ctx) {
    if (reader_) {
        FX* branch = reader_->readValue() ? lhs_ : rhs_;
        if (branch)
            branch->finish(ctx);
    }
    dispose();
}

void FXChoice::interrupt(FXRunContext&) {
    dispose();
}

FX* FXChoice::clone() {
    // Released with the branches once finished or interrupted; its copy ends at once then.
    if (!reader_)
        return &FXZero::Instance;
    // The copy shares the reader but reads it for itself, so it may take the other branch if the
    // value has changed by then.
    IChoiceValue* reader = reader_;
    return clonePair(lhs_, rhs_, [reader](FX* lhs, FX* rhs) { return Make(reader, lhs, rhs); });
}

void FXChoice::dispose() {
    FXBinary::dispose();
    release(reader_);
}

}  // namespace kestrel
