#pragma once
// Switches for faults of particular browsers' GPU drivers that the render layer works around.
// The host session turns them on from the web page's parameters, before the first buffer group.

namespace kestrel {

struct GpuWorkarounds {
    // iOS 14's WebGL: dynamic buffers come in a ladder of small size classes instead of one
    // of the largest size, and a draw that the device cannot append to the last one starts
    // fresh vertex and index chunks. Read when a buffer group is made and when streaming begins.
    static inline bool NeedIOS14Fix = false;
};

}  // namespace kestrel
