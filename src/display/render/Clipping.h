#pragma once
// The convex clip polygon of a renderer: the projection's bounds cut by every clip line in
// the order pushed. A clip line keeps the side where a·x + b·y + c > 0, the right-hand side of
// its direction with y growing downward. The polygon is a ring of points linked both ways;
// lines and points live in arrays whose room stays, so clipping allocates nothing per frame.
//
// A line that crosses the inside of fewer than two edges (it misses the ring, touches it, or
// passes through its corners) keeps the points that lie inside it or less than a millionth of
// a unit outside, with the points where edges leave that band: a ring inside and touching
// the line stays whole, a ring outside it leaves nothing visible, and a line through two
// corners cuts the ring there.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/Point2D.h"

namespace kestrel {

class VertexStreaming;
class RenderDataBuffer;

struct ClipLine {
    double a, b, c;
};

class Clipping {
public:
    void push(double x1, double y1, double x2, double y2);
    // Raises when there is no line.
    void pop();
    void clear() { lines_.clear(); }
    void setBounds(double left, double top, double right, double bottom);
    bool isEnabled() const { return !lines_.empty(); }
    size_t lineCount() const { return lines_.size(); }

    // Builds the ring; false (and no ring) when nothing is visible.
    bool compute();
    // The ring's points from the entry point, in ring order, as x, y pairs.
    std::vector<double> points() const;
    // The ring as a triangle fan in the stencil layout (x, y as 32-bit floats), then released.
    void write_batch(VertexStreaming& streaming, RenderDataBuffer& buffer);

private:
    struct Node {
        double x, y;
        int32_t next, prev;
    };
    int32_t make(double x, double y);
    void release(int32_t node);
    void releaseRing();
    bool cut(const ClipLine& line);
    bool clipThroughVertices(const ClipLine& line);

    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    std::vector<ClipLine> lines_;
    std::vector<Node> nodes_;
    std::vector<int32_t> free_;
    int32_t entry_ = -1;
    std::vector<Point2D> scratch_;
};

}  // namespace kestrel
