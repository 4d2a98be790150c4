/*
 * Holds the running wraps in a vector of slots and advances or ends them by index. Completions and
 * callbacks can run or end other wraps in mid-loop, so dropping a wrap only nulls its slot, and
 * the vector is closed up later, when no walk is under way. The list has one count on each wrap it
 * holds; a wrap is taken out of its slot before it is ended or released, so a completion that
 * calls back into the list no longer finds it. An end asked for during a wrap's own advance waits
 * in pendingEnd_ until advanceWrap carries it out.
 */
#include "fx/list/FXList.h"

#include <utility>

#include "error/Error.h"
#include "fx/combinators/FXWrap.h"
#include "log/Logger.h"

namespace kestrel {

// Marks a walk over the slots for its duration, so that no compaction moves them meanwhile.
class FXList::Walk {
public:
    explicit Walk(FXList& list) : list_(list) { ++list_.walks_; }
    ~Walk() {
        --list_.walks_;
        list_.compact();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

private:
    FXList& list_;
};

FXList::FXList(LuaState* lua) {
    ctx_.setLua(lua);
}

FXList::~FXList() {
    // Raised and not lowered again, so a completion that ends other wraps can't compact the slots
    // under this loop. The size is read anew each round, which also releases wraps run by those
    // completions.
    ++walks_;
    for (size_t i = 0; i < fxes_.size(); ++i) {
        FXWrap* wrap = fxes_[i];
        if (!wrap)
            continue;
        take(wrap);
        try {
            // An exception must not leave a destructor; one derived from std::exception is logged
            // and the loop goes on to the next wrap.
            wrap->decRef();
        } catch (const std::exception& e) {
            Log.error("fx", "Error in fx completion: $(error)",
                      Record{{"error", std::string(e.what())}});
        }
    }
}

FXWrap* FXList::run(FX* fx) {
    if (!fx)
        throw Error("can't run effect: no animation node given");
    FXWrap* wrap = FXWrap::Make(*this, fx);
    // Counted before the start, so that the decRef in the handler releases the wrap when its start
    // raises.
    wrap->incRef();
    try {
        wrap->start(ctx_);
    } catch (...) {
        wrap->decRef();
        throw;
    }
    // The slot is chosen only now, because the start may itself have run other wraps into the
    // list.
    wrap->slot_ = fxes_.size();
    fxes_.push_back(wrap);
    return wrap;
}

void FXList::update(double dt) {
    if (updating_)
        throw Error("can't update effects while updating!");
    updating_ = true;
    // Clears the flag on every way out, so an advance or completion that raises doesn't leave the
    // list refusing later updates.
    struct Pass {
        bool& updating;
        ~Pass() { updating = false; }
    } pass{updating_};
    Walk walk(*this);
    for (size_t i = 0; i < fxes_.size(); ++i) {
        FXWrap* wrap = fxes_[i];
        if (!wrap)
            continue;
        if (advanceWrap(wrap, dt))
            continue;
        take(wrap);
        wrap->decRef();
    }
}

void FXList::updateSingle(FXWrap* wrap, double dt) {
    if (holds(wrap))
        advanceWrap(wrap, dt);
}

bool FXList::advanceWrap(FXWrap* wrap, double dt) {
    if (wrap->advancing_)
        throw Error("can't advance effect inside its own advance!");
    ctx_.timeLeft = dt;
    wrap->advancing_ = true;
    bool goesOn;
    try {
        goesOn = wrap->advance(ctx_, dt) != nullptr;
    } catch (...) {
        wrap->advancing_ = false;
        // The wrap has already left its slot, so no later pass would reach it: the waiting end is
        // carried out here before the error passes on.
        if (wrap->pendingEnd_ != FXWrap::End::None)
            end(wrap,
                std::exchange(wrap->pendingEnd_, FXWrap::End::None) == FXWrap::End::Interrupt);
        throw;
    }
    wrap->advancing_ = false;
    if (wrap->pendingEnd_ == FXWrap::End::None)
        return goesOn;
    end(wrap, std::exchange(wrap->pendingEnd_, FXWrap::End::None) == FXWrap::End::Interrupt);
    // The wrap is out of its slot and released by now; true keeps update from taking it out a
    // second time.
    return true;
}

void FXList::finish(FXWrap* wrap) {
    endOne(wrap, false);
}

void FXList::interrupt(FXWrap* wrap) {
    endOne(wrap, true);
}

void FXList::finishAll() {
    endAll(false);
}

void FXList::interruptAll() {
    endAll(true);
}

bool FXList::holds(const FXWrap* wrap) const {
    // A dropped wrap keeps its old slot number, so both the range and the slot's content are
    // checked. The wrap itself is read, so the pointer must still refer to a living one.
    return wrap && wrap->list_ == this && wrap->slot_ < fxes_.size() && fxes_[wrap->slot_] == wrap;
}

void FXList::take(FXWrap* wrap) {
    fxes_[wrap->slot_] = nullptr;
    ++holes_;
}

void FXList::end(FXWrap* wrap, bool interrupted) {
    if (wrap->advancing_) {
        if (wrap->pendingEnd_ == FXWrap::End::None)
            wrap->pendingEnd_ = interrupted ? FXWrap::End::Interrupt : FXWrap::End::Finish;
        return;
    }
    try {
        if (interrupted)
            wrap->interrupt(ctx_);
        else
            wrap->finish(ctx_);
    } catch (...) {
        wrap->decRef();
        throw;
    }
    wrap->decRef();
}

void FXList::endOne(FXWrap* wrap, bool interrupted) {
    if (updating_)
        throw Error(interrupted ? "can't interrupt effect while updating!"
                                : "can't finish effect while updating!");
    if (!holds(wrap))
        return;
    take(wrap);
    end(wrap, interrupted);
    compact();
}

void FXList::endAll(bool interrupted) {
    Walk walk(*this);
    // The walk keeps the vector from shrinking, so this bound stays valid while completions append
    // new wraps.
    const size_t count = fxes_.size();
    for (size_t i = 0; i < count; ++i) {
        FXWrap* wrap = fxes_[i];
        if (!wrap)
            continue;
        take(wrap);
        end(wrap, interrupted);
    }
}

// With 10 slots, 4 holes are left alone (8 < 10) and the fifth closes them all.
void FXList::compact() {
    // Waiting until half the slots are holes keeps ending wraps one by one linear.
    if (walks_ > 0 || holes_ == 0 || holes_ * 2 < fxes_.size())
        return;
    size_t kept = 0;
    for (FXWrap* wrap : fxes_) {
        if (!wrap)
            continue;
        wrap->slot_ = kept;
        // kept never passes the slot being read, so the move in place overwrites nothing still to
        // be visited.
        fxes_[kept++] = wrap;
    }
    fxes_.resize(kept);
    holes_ = 0;
}

}  // namespace kestrel
