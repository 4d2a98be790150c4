#pragma once
// Test helpers for user-interface events: a named node with a rectangle of content that counts
// its local conversions and its frees, and a journal of listener calls.

#include <string>
#include <vector>

#include "display/events/UIEvent.h"
#include "display/tree/DisplayObject.h"
#include "display/tree/EventListener.h"

namespace kestrel::eventkit {

// A node whose own content is the rectangle (0, 0) to (w, h); placed at (x, y) in its parent.
class Box : public DisplayObject {
public:
    Box(std::string id, double x, double y, double w, double h) : w_(w), h_(h) {
        setName(std::move(id));
        transform().setX(x);
        transform().setY(y);
    }
    ~Box() override { ++Freed; }
    bool doOwnHitTest(double x, double y) override {
        return 0 <= x && x <= w_ && 0 <= y && y <= h_;
    }
    void updateOwnAABB(AABB& box) override {
        if (w_ > 0) {
            box.extendPoint(0, 0);
            box.extendPoint(w_, h_);
        }
    }
    void precomputedGlobalToLocal(double x, double y, Point2D& p) const override {
        ++Conversions;
        DisplayObject::precomputedGlobalToLocal(x, y, p);
    }

    static inline int Freed = 0;
    static inline int Conversions = 0;

private:
    double w_, h_;
};

inline DisplayObjectRef Make(const std::string& id, double x = 0, double y = 0, double w = 0,
                             double h = 0) {
    return DisplayObject::Make<Box>(id, x, y, w, h);
}

// Listener calls as "type@node" (with "^" for the capture phase), in call order.
struct Journal {
    std::vector<std::string> lines;

    // A listener that writes "tag:type@currentTarget" ("tag" left out when empty).
    EventListenerPtr listener(const std::string& tag = "") {
        return EventListener::Make([this, tag](UIEvent& e) {
            lines.push_back((tag.empty() ? "" : tag + ":") + e.type() + "@" +
                            e.currentTarget()->name() + (e.capture() ? "^" : ""));
        });
    }
    // A "touch" listener on each node that writes each event once, at its target.
    void watchTargets(std::initializer_list<DisplayObject*> nodes) {
        auto l = EventListener::Make([this](UIEvent& e) {
            if (e.currentTarget() == e.target())
                lines.push_back(e.type() + "(" + e.target()->name() + ")");
        });
        keep.push_back(l);
        for (DisplayObject* n : nodes)
            n->addListener(UIEvent::Touch, l);
    }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
    std::vector<EventListenerPtr> keep;
};

}  // namespace kestrel::eventkit
