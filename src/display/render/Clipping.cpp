/*
 * Cuts a rectangle by half-planes down to a convex polygon and writes it out as triangles. compute
 * builds the ring from the bounds and passes the lines to cut, which splices in two new points, or
 * hands over to clipThroughVertices when fewer than two edges are crossed. Nodes are named by
 * index, and released ones wait in free_ for make to reuse. write_batch gives the ring back, so
 * compute must run again before the next batch.
 */
#include "display/render/Clipping.h"

#include <algorithm>
#include <cmath>

#include "error/KestrelError.h"
#include "math/Line.h"
#include "render/RenderDataBuffer.h"
#include "render/VertexStreaming.h"

namespace kestrel {

namespace {

// Strict at both ends, so a crossing exactly at a corner is not counted on the two edges that meet
// there.
bool Between(double v, double p, double q) {
    return std::min(p, q) < v && v < std::max(p, q);
}

// The value is the signed distance to the line times the length of the pushed segment: (0, 0) to
// (10, 0) gives 10 * y.
double Side(const ClipLine& line, double x, double y) {
    return line.a * x + line.b * y + line.c;
}

}  // namespace

void Clipping::push(double x1, double y1, double x2, double y2) {
    lines_.push_back({y1 - y2, x2 - x1, x1 * y2 - x2 * y1});
}

void Clipping::pop() {
    if (lines_.empty())
        throw KestrelError("render_stack", "popClip without a clip line");
    lines_.pop_back();
}

void Clipping::setBounds(double left, double top, double right, double bottom) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
}

int32_t Clipping::make(double x, double y) {
    int32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<int32_t>(nodes_.size());
        nodes_.push_back({});
    }
    // The node is linked to itself until the caller splices it in. The push_back above may move
    // the array, so references into nodes_ must not be kept across a call to make.
    nodes_[id] = {x, y, id, id};
    return id;
}

void Clipping::release(int32_t node) {
    free_.push_back(node);
}

void Clipping::releaseRing() {
    if (entry_ < 0)
        return;
    int32_t p = entry_;
    do {
        int32_t next = nodes_[p].next;
        release(p);
        p = next;
    } while (p != entry_);
    entry_ = -1;
}

bool Clipping::compute() {
    releaseRing();
    const int32_t ring[4] = {make(left_, top_), make(left_, bottom_), make(right_, bottom_),
                             make(right_, top_)};
    for (int i = 0; i < 4; ++i) {
        nodes_[ring[i]].next = ring[(i + 1) % 4];
        nodes_[ring[i]].prev = ring[(i + 3) % 4];
    }
    entry_ = ring[0];
    for (const ClipLine& line : lines_) {
        if (!cut(line)) {
            releaseRing();
            return false;
        }
    }
    return true;
}

bool Clipping::cut(const ClipLine& line) {
    int32_t e1 = -1, e2 = -1, crossed = 0;
    Point2D x1, x2;
    int32_t p = entry_;
    do {
        const int32_t q = nodes_[p].next;
        const Node& P = nodes_[p];
        const Node& Q = nodes_[q];
        Point2D at;
        // An edge along an axis has an empty range in one coordinate, so it is enough that either
        // coordinate lies between the ends.
        if (Line::Intersects(line.a, line.b, line.c, P.y - Q.y, Q.x - P.x, P.x * Q.y - Q.x * P.y,
                             at) &&
            (Between(at.x, P.x, Q.x) || Between(at.y, P.y, Q.y))) {
            if (crossed++ == 0) {
                e1 = p;
                x1 = at;
            } else {
                e2 = p;
                x2 = at;
            }
        }
        p = q;
    } while (p != entry_);

    if (crossed < 2)
        return clipThroughVertices(line);

    const int32_t after1 = nodes_[e1].next, after2 = nodes_[e2].next;
    const int32_t n1 = make(x1.x, x1.y), n2 = make(x2.x, x2.y);
    nodes_[n1].prev = e1;
    nodes_[n1].next = after1;
    nodes_[after1].prev = n1;
    nodes_[e1].next = n1;
    nodes_[n2].prev = e2;
    nodes_[n2].next = after2;
    nodes_[after2].prev = n2;
    nodes_[e2].next = n2;
    // n2 survives both branches below, while the old entry point may be released.
    entry_ = n2;
    // Release the chain first..last (inclusive), then link its neighbours.
    auto cutOut = [this](int32_t first, int32_t last, int32_t before, int32_t afterLast) {
        int32_t node = first;
        for (;;) {
            const int32_t next = nodes_[node].next;
            release(node);
            if (node == last)
                break;
            node = next;
        }
        nodes_[before].next = afterLast;
        nodes_[afterLast].prev = before;
    };
    // If e1 is inside, the points after1 to e2 go, otherwise after2 to e1. A square from (0, 0) to
    // (10, 10) cut to y > 4 has e1 at (0, 0) with side -40, so (10, 0) and (0, 0) go and (10, 4)
    // is linked to (0, 4).
    if (Side(line, nodes_[e1].x, nodes_[e1].y) > 0)
        cutOut(after1, e2, n1, n2);
    else
        cutOut(after2, e1, n2, n1);
    return true;
}

bool Clipping::clipThroughVertices(const ClipLine& line) {
    // Outside by more than a millionth of a unit: a ring inside and touching the line stays.
    const double tolerance = -1e-6 * std::sqrt(line.a * line.a + line.b * line.b);
    scratch_.clear();
    bool anyOutside = false;
    int32_t p = entry_;
    do {
        const Node& P = nodes_[p];
        const Node& Q = nodes_[P.next];
        const double vp = Side(line, P.x, P.y), vq = Side(line, Q.x, Q.y);
        anyOutside |= vp < tolerance;
        if (vp >= tolerance)
            scratch_.push_back({P.x, P.y});
        // The two ends must lie beyond opposite sides of the tolerance band, so vp and vq differ
        // in sign and vp - vq is not 0; 30 and -10 give t = 0.75.
        if ((vp > -tolerance && vq < tolerance) || (vp < tolerance && vq > -tolerance)) {
            const double t = vp / (vp - vq);
            scratch_.push_back({P.x + (Q.x - P.x) * t, P.y + (Q.y - P.y) * t});
        }
        p = P.next;
    } while (p != entry_);
    if (!anyOutside)
        return true;
    // The kept points are already copied to scratch_, so the old nodes can be reused for the new
    // ring.
    releaseRing();
    if (scratch_.size() < 3)
        return false;
    int32_t first = -1, last = -1;
    for (const Point2D& point : scratch_) {
        const int32_t node = make(point.x, point.y);
        if (first < 0) {
            first = node;
        } else {
            nodes_[last].next = node;
            nodes_[node].prev = last;
        }
        last = node;
    }
    nodes_[last].next = first;
    nodes_[first].prev = last;
    entry_ = first;
    return true;
}

std::vector<double> Clipping::points() const {
    std::vector<double> out;
    if (entry_ < 0)
        return out;
    int32_t p = entry_;
    do {
        out.push_back(nodes_[p].x);
        out.push_back(nodes_[p].y);
        p = nodes_[p].next;
    } while (p != entry_);
    return out;
}

void Clipping::write_batch(VertexStreaming& streaming, RenderDataBuffer& buffer) {
    int32_t n = 0;
    if (entry_ >= 0) {
        int32_t p = entry_;
        do {
            ++n;
            p = nodes_[p].next;
        } while (p != entry_);
    }
    if (n >= 3) {
        const int32_t base = streaming.add_batch(n, (n - 2) * 3);
        int32_t vptr = streaming.vertex_ptr, iptr = streaming.index_ptr;
        int32_t p = entry_;
        do {
            buffer.storeF32(vptr, static_cast<float>(nodes_[p].x));
            buffer.storeF32(vptr + 4, static_cast<float>(nodes_[p].y));
            vptr += 8;
            p = nodes_[p].next;
        } while (p != entry_);
        // With base 100 and 4 points the fan is 100, 101, 102 and 100, 102, 103, which covers the
        // ring because it is convex. Indices are 16 bits wide, so base + n - 1 must not pass
        // 65535.
        for (int32_t i = 2; i < n; ++i) {
            buffer.storeU16(iptr, static_cast<uint16_t>(base));
            buffer.storeU16(iptr + 2, static_cast<uint16_t>(base + i - 1));
            buffer.storeU16(iptr + 4, static_cast<uint16_t>(base + i));
            iptr += 6;
        }
    }
    releaseRing();
}

}  // namespace kestrel
