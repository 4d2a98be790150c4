#pragma once
// A running (or waiting) shoutout (pooled): one node per symbol of its template, in drawing
// order, and whether it is modal. It is alive while one of its nodes is; it counts the field
// time since its start, so that its controller can end a modal one that runs too long.

#include <string>
#include <vector>

namespace kestrel {
class DisplayObject;
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class GameField;
class ShoutoutNode;
class ShoutoutResources;
struct ShoutoutTemplate;

class Shoutout {
public:
    // Makes every node of the template, in order.
    static Shoutout* Make(GameField& field, ShoutoutResources& resources,
                          const ShoutoutTemplate& shoutoutTemplate);

    // Starts every node in template order.
    void start(GameField& field, kestrel::DisplayObject& layer);
    void update(double dt);
    // Some node is still alive.
    bool isAlive() const;
    bool isBlocking() const { return blocking_; }
    void prerender();
    void dispose();

    // The template's id.
    const std::string& id() const { return id_; }
    // The field time of the updates since the start.
    double elapsed() const { return elapsed_; }
    const std::vector<ShoutoutNode*>& nodes() const { return nodes_; }

private:
    friend class kestrel::FreeList<Shoutout>;
    Shoutout() = default;

    std::string id_;
    bool blocking_ = false;
    double elapsed_ = 0;
    std::vector<ShoutoutNode*> nodes_;
};

}  // namespace match3
