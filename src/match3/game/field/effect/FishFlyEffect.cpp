#include "match3/game/field/effect/FishFlyEffect.h"

#include <cmath>

#include "error/Error.h"
#include "platform/Platform.h"
#include "utils/FreeList.h"

namespace match3 {

int32_t FishFlyEffect::ClassOf(double score) {
    if (score < 0)
        return 0;
    if (score < 0.25)
        return 1;
    if (score > 0.75)
        return 2;
    return 3;
}

FishFlyEffect::Path FishFlyEffect::ChoosePath(double px, double py, double heading,
                                              const std::vector<Target>& targets) {
    if (targets.empty())
        throw kestrel::Error("a fish flight needs a target point");
    Path best{};
    int32_t bestClass = -1;
    int32_t ties = 0;
    for (const bool mirror : {false, true}) {
        const double dx = mirror ? -std::cos(heading) : std::cos(heading);
        const double dy = std::sin(heading);
        // The arrival direction and the control distances carry over from target to target.
        double nx = 0;
        double ny = 1;
        double d1 = 400;
        double d2 = 400;
        for (size_t i = 0; i < targets.size(); ++i) {
            const Target& target = targets[i];
            const double ex = px - target.x;
            const double ey = py - target.y;
            const double k = -2 * (ex * dx + ey * dy);
            const double s = ex * ex + ey * ey;
            if (std::abs(k) <= 0.001 || s / k < 0) {
                nx = -dx;
                ny = -dy;
            } else {
                const double l = s / k;
                const double qx = px + l * dx;
                const double qy = py + l * dy;
                const double q = std::hypot(target.x - qx, target.y - qy);
                if (q > 0) {
                    nx = (target.x - qx) / q;
                    ny = (target.y - qy) / q;
                }
                d1 = d2 = std::min(q / 2, 400.0);
            }
            Path path{px,           py,           px + d1 * dx, py + d1 * dy, target.x - d2 * nx,
                      target.y - d2 * ny, target.x, target.y,     i,            mirror, 0};
            const double tx = target.x - px;
            const double ty = target.y - py;
            const double squared = tx * tx + ty * ty;
            // A target on the start point scores 0: it lies nowhere along the launch.
            const double score = squared > 0 ? (tx * dx + ty * dy) / squared : 0;
            path.score = ClassOf(score);
            if (path.score > bestClass) {
                best = path;
                bestClass = path.score;
                ties = 1;
            } else if (path.score == bestClass) {
                if (kestrel::platform::Platform::random().uniform() * ties < 1)
                    best = path;
                ++ties;
            }
        }
    }
    return best;
}

FishFlyEffect* FishFlyEffect::Make(GameField&, FieldObject& source,
                                   const std::vector<Point>& targets) {
    if (targets.empty())
        throw kestrel::Error("a fish flight needs a target point");
    FishFlyEffect* fish = kestrel::FreeList<FishFlyEffect>::Shared().Take();
    fish->initializeFieldObject();
    fish->placeAtPosition(source.x(), source.y());
    fish->targets_ = targets;
    fish->flown_ = false;
    return fish;
}

void FishFlyEffect::onAddedToField(GameField& field) {
    FieldObject::onAddedToField(field);
    flown_ = true;
    runFXWithTwoPos("FishFly", x(), y(), targets_.front().first, targets_.front().second);
}

void FishFlyEffect::dispose() {
    if (!kestrel::FreeList<FishFlyEffect>::isLive(this))
        throw kestrel::Error("double free");
    FieldObject::dispose();
    targets_.clear();
    kestrel::FreeList<FishFlyEffect>::Shared().Give(this);
}

}  // namespace match3
