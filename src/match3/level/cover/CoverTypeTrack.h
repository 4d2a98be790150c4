#pragma once
// A one-cell track from one straight side to another (the two may be equal). Kinds are looked
// up by the sides' straightIndex.

#include <cstdint>

#include "match3/level/cover/CoverType.h"

namespace match3 {

class Side;

class CoverTypeTrack : public CoverType {
public:
    static const CoverTypeTrack& Get(const Side& fromSide, const Side& toSide);

    const Side& fromSide() const { return *from_; }
    const Side& toSide() const { return *to_; }
    int32_t getLayer() const override;

protected:
    // "from", then "to" (side ids).
    void storeData(kestrel::IStore& store) const override;

private:
    CoverTypeTrack(const Side& fromSide, const Side& toSide);
    const Side* from_;
    const Side* to_;
};

}  // namespace match3
