/*
 * Runs two passes over a fully read bundle. The first looks at the items one by one and compares
 * the kind behind a ref with what the field holding it needs. The second treats compounds and
 * groups as graph nodes and walks them depth-first, looking for cycles and for chains that are too
 * long. Failures in both go through bundle_error. Refs are item offsets, whereas the second pass
 * works with indexes into content.items, and byOffset translates between the two.
 */
#include "bundle/resource/BundleStructureCheck.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "bundle/resource/BundleErrors.h"

namespace kestrel {
namespace {

bool IsAtlas(BundleItemKind kind) {
    return kind == BundleItemKind::Atlas;
}

class KindCheck {
public:
    explicit KindCheck(const BundleContent& content) : content_(content) {}

    // The test is a template parameter so that plain functions and lambdas both fit. The error
    // carries the offset of the item holding the ref, not that of the target, because the holder
    // is what has the wrong field.
    template <class Accepts>
    void ref(const BundleItem& item, std::string_view element, int32_t ref,
             std::string_view expected, Accepts accepts) const {
        const BundleItemKind found = content_.at(ref).kind;
        if (!accepts(found))
            bundle_error::wrongKind(element, item.offset, found, ref, expected);
    }

    // The kind selects which alternative std::get takes from the body, so kind and body must agree
    // before this runs.
    void item(const BundleItem& item) const {
        switch (item.kind) {
            case BundleItemKind::Sprite:
                ref(item, "SPRT atlas", std::get<BundleSpriteItem>(item.body).atlas, "an atlas",
                    IsAtlas);
                break;
            case BundleItemKind::Slice9:
                ref(item, "S9SP atlas", std::get<BundleSlice9Item>(item.body).atlas, "an atlas",
                    IsAtlas);
                break;
            case BundleItemKind::ParticleSystem:
                ref(item, "PSYS atlas", std::get<BundleParticleSystemItem>(item.body).atlas,
                    "an atlas", IsAtlas);
                break;
            case BundleItemKind::Compound:
                for (const BundleCompoundChild& child :
                     std::get<BundleCompoundItem>(item.body).children)
                    ref(item, "CMPD child template", child.templ, "a display template",
                        IsDisplayTemplate);
                break;
            case BundleItemKind::TextField:
                ref(item, "TEXT format", std::get<BundleTextFieldItem>(item.body).format,
                    "a text format",
                    [](BundleItemKind k) { return k == BundleItemKind::TextFormat; });
                break;
            case BundleItemKind::ParticleEffect:
                for (int32_t system : std::get<BundleParticleEffectItem>(item.body).systems)
                    ref(item, "PTEF system", system, "a particle system",
                        [](BundleItemKind k) { return k == BundleItemKind::ParticleSystem; });
                break;
            case BundleItemKind::Sound:
                ref(item, "SND1 audio bundle", std::get<BundleSoundItem>(item.body).audioBundle,
                    "an audio bundle",
                    [](BundleItemKind k) { return k == BundleItemKind::AudioBundle; });
                break;
            // Groups end up here too: no kind is demanded of their members, and only checkNesting
            // follows them.
            default:
                break;
        }
    }

private:
    const BundleContent& content_;
};

// The compounds among a compound's children, the groups among a group's members.
std::vector<size_t> nestedOf(const BundleContent& content, const BundleItem& item) {
    std::vector<size_t> out;
    auto add = [&](int32_t ref) {
        const size_t index = content.byOffset.at(ref);
        if (content.items[index].kind == item.kind)
            out.push_back(index);
    };
    if (item.kind == BundleItemKind::Compound)
        for (const BundleCompoundChild& child : std::get<BundleCompoundItem>(item.body).children)
            add(child.templ);
    else if (item.kind == BundleItemKind::Group)
        for (int32_t member : std::get<BundleGroupItem>(item.body).members)
            add(member);
    return out;
}

// Depth-first over compounds and groups with an explicit stack: a node met again while it is
// on the stack closes a cycle; heights (the longest chain below) are kept per node.
void checkNesting(const BundleContent& content) {
    // New has not been reached, Open is on the stack with its height still growing, and Done has
    // its final height.
    enum class Mark : uint8_t { New, Open, Done };
    const size_t n = content.items.size();
    std::vector<Mark> marks(n, Mark::New);
    std::vector<int32_t> height(n, 0);
    std::vector<std::vector<size_t>> nested(n);
    // next is the position in nested[node] of the child to look at when this frame is on top
    // again.
    struct Frame {
        size_t node;
        size_t next;
    };
    std::vector<Frame> stack;
    auto open = [&](size_t node) {
        marks[node] = Mark::Open;
        nested[node] = nestedOf(content, content.items[node]);
        stack.push_back({node, 0});
    };
    for (size_t root = 0; root < n; ++root) {
        const BundleItemKind kind = content.items[root].kind;
        // Nodes already reached from an earlier root are skipped, so each one is opened once
        // however many parents it has.
        if (marks[root] != Mark::New ||
            (kind != BundleItemKind::Compound && kind != BundleItemKind::Group))
            continue;
        open(root);
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next < nested[top.node].size()) {
                // next moves on before the child is opened, since open pushes onto the stack and
                // may move the frames, leaving top dangling. The continue below then fetches top
                // afresh.
                const size_t child = nested[top.node][top.next++];
                if (marks[child] == Mark::Open)
                    bundle_error::cycle(content.items[child].kind, content.items[child].offset);
                if (marks[child] == Mark::New)
                    open(child);
                else
                    height[top.node] = std::max(height[top.node], height[child] + 1);
                continue;
            }
            // The index is copied because pop_back destroys the frame that top refers to.
            const size_t done = top.node;
            marks[done] = Mark::Done;
            nested[done].clear();
            nested[done].shrink_to_fit();
            stack.pop_back();
            // Children finish before their parents, so the first item found too deep is the lowest
            // one on its chain. A height equal to MaxNesting is accepted.
            if (height[done] > BundleStructureCheck::MaxNesting)
                bundle_error::tooDeep(content.items[done].kind, content.items[done].offset,
                                      BundleStructureCheck::MaxNesting);
            // The parent could not count this child when opening it, as the height was not known
            // until now.
            if (!stack.empty())
                height[stack.back().node] = std::max(height[stack.back().node], height[done] + 1);
        }
    }
}

}  // namespace

void BundleStructureCheck::Check(const BundleContent& content) {
    const KindCheck kinds(content);
    for (const BundleItem& item : content.items)
        kinds.item(item);
    checkNesting(content);
}

}  // namespace kestrel
