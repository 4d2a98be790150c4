/*
 * Turns knots into one cubic piece per knot and evaluates them. Adding just collects knots;
 * calculate takes pooled nodes, sweeps forward for alpha and beta, substitutes backwards for the
 * second derivatives and derives the coefficients from those. Piece k covers the stretch that ends
 * at knot k, so dt is negative inside it. Adding to a solved spline or clearing it gives the nodes
 * back, and sample reads what the last calculate left.
 */
#include "match3/game/field/camera/SplineCube.h"

#include "error/Error.h"
#include "utils/FreeList.h"

namespace match3 {

// One solved piece: the value at t is a + (b + (c + d × dt) × dt) × dt with dt = t - this.t.
class SplineCube::SplineNode {
public:
    static SplineNode* Make() {
        SplineNode* node = kestrel::FreeList<SplineNode>::Shared().Take();
        // A pooled node may carry an earlier spline's numbers, and calculate relies on c of the
        // first node being 0.
        node->t = node->a = node->b = node->c = node->d = 0;
        return node;
    }
    void dispose() { kestrel::FreeList<SplineNode>::Shared().Give(this); }

    double t = 0;
    double a = 0;
    double b = 0;
    double c = 0;
    double d = 0;
};

namespace {

// Scratch of the sweep, shared by every spline (one frame thread); it only grows.
std::vector<double>& Alpha() {
    static std::vector<double> alpha;
    return alpha;
}
std::vector<double>& Beta() {
    static std::vector<double> beta;
    return beta;
}

}  // namespace

SplineCube::~SplineCube() {
    dropNodes();
}

void SplineCube::add(double t, double x) {
    if (solved_)
        dropNodes();
    knots_.push_back({t, x});
}

void SplineCube::clear() {
    dropNodes();
    knots_.clear();
}

void SplineCube::dropNodes() {
    for (SplineNode* node : nodes_)
        node->dispose();
    nodes_.clear();
    solved_ = false;
}

void SplineCube::calculate() {
    if (solved_)
        return;
    const size_t n = knots_.size();
    for (const Knot& knot : knots_) {
        SplineNode* node = SplineNode::Make();
        node->t = knot.t;
        node->a = knot.x;
        nodes_.push_back(node);
    }
    solved_ = true;
    if (n < 2)
        return;
    std::vector<double>& alpha = Alpha();
    std::vector<double>& beta = Beta();
    if (alpha.size() < n) {
        alpha.resize(n);
        beta.resize(n);
    }
    // The second derivatives M are kept in c until the last step.
    alpha[0] = beta[0] = 0;
    // Declared outside the loop because the far end reuses the row of the last interior knot.
    double A = 0, C = 0, F = 0;
    for (size_t i = 1; i + 1 < n; ++i) {
        const double hi = knots_[i].t - knots_[i - 1].t;
        const double hi1 = knots_[i + 1].t - knots_[i].t;
        A = hi;
        C = 2 * (hi + hi1);
        const double B = hi1;
        F = 6 * ((knots_[i + 1].x - knots_[i].x) / hi1 - (knots_[i].x - knots_[i - 1].x) / hi);
        const double z = A * alpha[i - 1] + C;
        alpha[i] = -B / z;
        beta[i] = (F - A * beta[i - 1]) / z;
    }
    // Knots (0, 0), (1, 1), (2, 0) give A = 1, C = 4, F = -12, alpha -0.25 and beta -3, so the end
    // gets -9 / 3.75 = -2.4.
    if (n > 2)
        nodes_[n - 1]->c = (F - A * beta[n - 2]) / (C + A * alpha[n - 2]);
    for (size_t i = n - 2; i >= 1; --i)
        nodes_[i]->c = alpha[i] * nodes_[i + 1]->c + beta[i];
    // Needs the full second derivatives in c, so the halving waits until every b and d is made.
    for (size_t k = n - 1; k >= 1; --k) {
        SplineNode& node = *nodes_[k];
        const SplineNode& before = *nodes_[k - 1];
        const double h = node.t - before.t;
        node.d = (node.c - before.c) / h;
        node.b = h * (2 * node.c + before.c) / 6 + (node.a - before.a) / h;
    }
    for (SplineNode* node : nodes_) {
        node->c /= 2;
        node->d /= 6;
    }
}

double SplineCube::sample(double t) const {
    if (nodes_.empty())
        return 0;
    const size_t last = nodes_.size() - 1;
    size_t index;
    if (t <= nodes_[0]->t) {
        index = 0;
    } else if (t >= nodes_[last]->t) {
        index = last;
    } else {
        // Keeps t above knot lo and at or below knot hi; a t exactly on a knot picks the piece
        // ending there.
        size_t lo = 0, hi = last;
        while (hi - lo > 1) {
            const size_t mid = lo + (hi - lo) / 2;
            if (t <= nodes_[mid]->t)
                hi = mid;
            else
                lo = mid;
        }
        index = hi;
    }
    const SplineNode& node = *nodes_[index];
    const double dt = t - node.t;
    return node.a + (node.b + (node.c + node.d * dt) * dt) * dt;
}

double SplineCube::secondDerivative(size_t k) const {
    if (!solved_ || k >= nodes_.size())
        throw kestrel::Error("SplineCube.secondDerivative of a knot not solved");
    return nodes_[k]->c * 2;
}

}  // namespace match3
