/*
 * Builds a shoutout from its template and passes start, update, prerender and dispose on to its
 * nodes in template order. Instances come from a shared pool and go back to it on dispose, so a
 * pointer must not be used afterwards.
 */
#include "match3/game/field/shoutout/Shoutout.h"

#include <algorithm>

#include "error/Error.h"
#include "match3/game/field/shoutout/ShoutoutNode.h"
#include "match3/game/field/shoutout/ShoutoutResources.h"
#include "utils/FreeList.h"

namespace match3 {
namespace {

kestrel::FreeList<Shoutout>& Pool() {
    return kestrel::FreeList<Shoutout>::Shared();
}

}  // namespace

Shoutout* Shoutout::Make(GameField& field, ShoutoutResources& resources,
                         const ShoutoutTemplate& shoutoutTemplate) {
    Shoutout* made = Pool().Take();
    // A pooled instance may have been used before, so each field is set anew here.
    made->id_ = shoutoutTemplate.id;
    made->blocking_ = shoutoutTemplate.modal;
    made->elapsed_ = 0;
    made->nodes_.clear();
    for (const ShoutoutTemplateNode& node : shoutoutTemplate.nodes)
        made->nodes_.push_back(ShoutoutNode::Make(*made, field, resources, node));
    return made;
}

void Shoutout::start(GameField& field, kestrel::DisplayObject& layer) {
    for (ShoutoutNode* node : nodes_)
        node->start(field, layer);
}

void Shoutout::update(double dt) {
    elapsed_ += dt;
    for (ShoutoutNode* node : nodes_)
        node->update(dt);
}

bool Shoutout::isAlive() const {
    // With no nodes this is false, so a shoutout from an empty template counts as ended.
    return std::any_of(nodes_.begin(), nodes_.end(),
                       [](const ShoutoutNode* node) { return node->isAlive(); });
}

void Shoutout::prerender() {
    for (ShoutoutNode* node : nodes_)
        node->prerender();
}

void Shoutout::dispose() {
    // Checked before the nodes are touched, so a second dispose raises instead of returning the
    // instance to the pool twice.
    if (!kestrel::FreeList<Shoutout>::isLive(this))
        throw kestrel::Error("double free");
    for (ShoutoutNode* node : nodes_)
        node->dispose();
    nodes_.clear();
    id_.clear();
    Pool().Give(this);
}

}  // namespace match3
