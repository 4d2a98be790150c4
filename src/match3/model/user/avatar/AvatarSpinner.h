#pragma once
// The placeholder a disc shows while it has no picture: 12 radial bars around the centre
// whose brightness runs round once a second. A plain object, drawn by its disc; it holds
// nothing to release, and all spinners share one scratch matrix, so drawing allocates nothing.

namespace kestrel {
class Render2D;
}

namespace match3 {

class AvatarSpinner {
public:
    static constexpr int Bars = 12;

    // size: the radius the bars are drawn for.
    explicit AvatarSpinner(double size) : size_(size) {}

    void render(kestrel::Render2D& render) const;
    void update(double dt) { time_ += dt; }
    void resize(double size) { size_ = size; }
    void dispose() {}

    double time() const { return time_; }
    double size() const { return size_; }

private:
    double time_ = 0;
    double size_;
};

}  // namespace match3
