#pragma once
// An object that takes part in an autotiled network and can be cut out of it: with the tile
// status off it leaves the network and draws a stand-alone piece of its own; with it on it joins
// the network again.

namespace match3 {

class ITileObjectBase {
public:
    virtual ~ITileObjectBase() = default;
    // A flag equal to the current status changes nothing.
    virtual void setTileStatus(bool flag) = 0;
};

}  // namespace match3
