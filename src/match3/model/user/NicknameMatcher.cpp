/*
 * Finds stored bad words inside a text even when they are spelled with look-alike characters. One
 * tree holds the words and belongs to the matcher; a second, shared by all matchers, holds every
 * look-alike spelling with the variants it may stand for. A match reads the text once and walks
 * both trees together, carrying a set of live states from character to character, and stops at the
 * first completed word. Words must be added before the match that should find them. The states
 * come from one static pool, so two matches must not run at the same time.
 */
#include "match3/model/user/NicknameMatcher.h"

#include <algorithm>

namespace match3 {

namespace {

// The look-alike classes, in table order; a member of several characters is one variant. They
// follow sound as well as shape: Cyrillic "с" (U+0441) sits with "s", not with Latin "c".
// Every Russian letter and every Latin letter but Q is in at least one.
const std::vector<std::vector<const char16_t*>>& LookAlikeClasses() {
    // Rows overlap and are not merged: a member stands for the variants of its own rows only. "3"
    // is in two rows and can be read as "e" or "z", while "8" can be read as "B" but not as "6",
    // which shares only the row of "B".
    static const std::vector<std::vector<const char16_t*>> classes = {
        {u"A", u"a", u"\u0410", u"\u0430", u"@"},
        {u"B", u"b", u"\u0411", u"\u0431", u"6"},
        {u"V", u"v", u"\u0412", u"\u0432", u"8", u"B"},
        {u"G", u"g", u"\u0413", u"\u0433"},
        {u"D", u"d", u"\u0414", u"\u0434"},
        {u"E", u"e", u"\u0415", u"\u0435", u"\u0401", u"\u0451", u"3"},
        {u"\u0416", u"\u0436", u"zh", u"j", u"J", u"}|{"},
        {u"Z", u"z", u"\u0417", u"\u0437", u"3"},
        {u"I", u"i", u"\u0418", u"\u0438", u"1", u"J", u"j", u"\u0419", u"\u0439"},
        {u"K", u"k", u"\u041A", u"\u043A"},
        {u"L", u"l", u"\u041B", u"\u043B", u"1"},
        {u"M", u"m", u"\u041C", u"\u043C"},
        {u"N", u"n", u"\u041D", u"\u043D"},
        {u"O", u"o", u"\u041E", u"\u043E", u"0"},
        {u"P", u"p", u"\u041F", u"\u043F"},
        {u"R", u"r", u"\u0420", u"\u0440", u"P", u"p"},
        {u"S", u"s", u"\u0421", u"\u0441", u"5"},
        {u"T", u"t", u"\u0422", u"\u0442"},
        {u"U", u"u", u"\u0423", u"\u0443"},
        {u"F", u"f", u"\u0424", u"\u0444"},
        {u"H", u"h", u"\u0425", u"\u0445", u"x", u"X", u"kh", u"><", u"}{", u")(", u"]["},
        {u"C", u"c", u"\u0426", u"\u0446"},
        {u"X", u"x", u"\u0427", u"\u0447", u"4"},
        {u"W", u"w", u"\u0428", u"\u0448", u"\u0429", u"\u0449", u"sh", u"sch"},
        {u"Y", u"y", u"\u042B", u"\u044B"},
        {u"\u042C", u"\u044C", u"b", u"\u042A", u"\u044A"},
        {u"\u042D", u"\u044D", u"E", u"e"},
        {u"\u042E", u"\u044E", u"y", u"Y", u"u", u"U"},
        {u"\u042F", u"\u044F"},
    };
    return classes;
}

// One state of the search: where it stands in the look-alike tree, and the bad-word nodes
// reached before its current token began (each once).
struct SearchGroup {
    const NicknameMatcher::TreeNode* position = nullptr;
    // Borrowed from the word tree, which must not go away during a match. The root is put in first
    // by take, so a word can begin at any group.
    std::vector<const NicknameMatcher::TreeNode*> nodes;

    void add(const NicknameMatcher::TreeNode* node) {
        // Several variants or groups can lead to the same node; without this test the copies would
        // multiply with each further character.
        if (std::find(nodes.begin(), nodes.end(), node) == nodes.end())
            nodes.push_back(node);
    }
};

// The states not in use, kept with their storage, and the live states of the running match.
struct SearchPool {
    // Groups are held by pointer, so moving them between the lists or growing a list leaves a
    // group at its address.
    std::vector<std::unique_ptr<SearchGroup>> free;
    std::vector<std::unique_ptr<SearchGroup>> live;

    std::unique_ptr<SearchGroup> take(const NicknameMatcher::TreeNode* position,
                                      const NicknameMatcher::TreeNode* root) {
        std::unique_ptr<SearchGroup> group;
        if (free.empty()) {
            group = std::make_unique<SearchGroup>();
            // Room for what a group holds in practice, so that a warm match allocates nothing
            // however the states are handed round.
            group->nodes.reserve(16);
        } else {
            group = std::move(free.back());
            free.pop_back();
        }
        group->position = position;
        // Clearing keeps the capacity, which is what makes reuse worthwhile.
        group->nodes.clear();
        group->nodes.push_back(root);
        return group;
    }
    void releaseLive() {
        for (std::unique_ptr<SearchGroup>& group : live)
            free.push_back(std::move(group));
        live.clear();
    }
};

// One pool for the whole program, with no lock. Between matches only the storage matters, not the
// contents.
SearchPool& MatcherPool() {
    static SearchPool pool;
    return pool;
}

}  // namespace

NicknameMatcher::TreeNode* NicknameMatcher::TreeNode::getNode(char16_t code) {
    // Children are sorted by code, so the same search finds an existing child or the place where a
    // new one keeps the order.
    auto at = std::lower_bound(children_.begin(), children_.end(), code,
                               [](const auto& child, char16_t c) { return child.first < c; });
    if (at != children_.end() && at->first == code)
        return at->second.get();
    // The insertion may shift the entries, but each node is allocated on its own, so node pointers
    // held elsewhere stay valid.
    TreeNode* child = children_.emplace(at, code, std::make_unique<TreeNode>())->second.get();
    // The direct table is built once, when the children first outnumber the limit, and takes in
    // the ones added earlier. After that each new child with a slot must be entered too, because
    // findNode trusts the table alone for such codes.
    if (!direct_ && children_.size() > DirectAfter) {
        direct_ = std::make_unique<std::array<TreeNode*, 0x100>>();
        direct_->fill(nullptr);
        for (const auto& [known, node] : children_)
            if (const int slot = DirectSlot(known); slot >= 0)
                (*direct_)[static_cast<size_t>(slot)] = node.get();
    } else if (direct_) {
        if (const int slot = DirectSlot(code); slot >= 0)
            (*direct_)[static_cast<size_t>(slot)] = child;
    }
    return child;
}

NicknameMatcher::TreeNode* NicknameMatcher::TreeNode::findNode(char16_t code) const {
    // For a code with a slot the table's answer is final, null included. Codes without one fall
    // through to the binary search.
    if (direct_)
        if (const int slot = DirectSlot(code); slot >= 0)
            return (*direct_)[static_cast<size_t>(slot)];
    auto at = std::lower_bound(children_.begin(), children_.end(), code,
                               [](const auto& child, char16_t c) { return child.first < c; });
    return at != children_.end() && at->first == code ? at->second.get() : nullptr;
}

const NicknameMatcher::TreeNode& NicknameMatcher::LookAlikes() {
    static const NicknameMatcher::TreeNode tree = [] {
        NicknameMatcher::TreeNode root;
        for (const auto& members : LookAlikeClasses())
            for (const char16_t* member : members) {
                NicknameMatcher::TreeNode* node = &root;
                for (const char16_t* c = member; *c; ++c)
                    node = node->getNode(*c);
                // Marks where a spelling ends, since one may be the start of another: "s" and "sh"
                // are both marked, but the node for "sc" on the way to "sch" is not.
                node->setWord();
                // The variants include the member itself, so plain spelling is covered too. A
                // member met again in a later row reaches the same node and gathers that row's
                // variants as well.
                for (const char16_t* variant : members)
                    node->addExtra(variant);
            }
        return root;
    }();
    return tree;
}

NicknameMatcher::NicknameMatcher() {
    // Builds the shared tree with the first matcher, so that the first match does not have to.
    LookAlikes();
}

// The word is stored exactly as given, with no change of case; upper and lower case meet through
// the look-alike rows. It must not be empty: that would mark the root, which is in every group,
// and every text would match.
void NicknameMatcher::addWord(std::u16string_view word) {
    NicknameMatcher::TreeNode* node = &words_;
    for (char16_t c : word)
        node = node->getNode(c);
    if (node->isWord())
        return;
    node->setWord();
    node->setExtra(std::u16string(word));
}

// With the word "bad" the text "6@d" matches: "6" can stand for "b", "@" for "a", and "d"
// completes the word. The nodes reached move from "b" to "ba" to "bad", one group further at each
// character.
bool NicknameMatcher::match(std::u16string_view text) const {
    const NicknameMatcher::TreeNode* lookRoot = &LookAlikes();
    SearchPool& pool = MatcherPool();
    std::vector<std::unique_ptr<SearchGroup>>& live = pool.live;
    // Both exits below already empty the live list, so this matters only after a match that was
    // cut short by an exception.
    pool.releaseLive();
    live.push_back(pool.take(lookRoot, &words_));
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool inside = i < text.size();
        const char16_t code = inside ? text[i] : 0;
        // A bad word may also begin after this character.
        std::unique_ptr<SearchGroup> next = pool.take(lookRoot, &words_);
        // The index moves on only when a group survives. A dropped group is replaced by the last
        // one, which must then be examined at the same index.
        for (size_t g = 0; g < live.size();) {
            SearchGroup& group = *live[g];
            // Takes the character literally, which is the only way for those in no row, such as
            // "2" or "q". Only groups that have not begun a spelling may do so; for the others
            // this character is in the middle of one.
            if (group.position == lookRoot && inside)
                for (const NicknameMatcher::TreeNode* node : group.nodes)
                    if (const NicknameMatcher::TreeNode* child = node->findNode(code))
                        next->add(child);
            const NicknameMatcher::TreeNode* step =
                inside ? group.position->findNode(code) : nullptr;
            if (!step) {
                pool.free.push_back(std::move(live[g]));
                live[g] = std::move(live.back());
                live.pop_back();
                continue;
            }
            group.position = step;
            // Replaces the finished spelling by each of its variants, from each node reached
            // before it began. With the word "war" and the text "shar", the group standing at "s"
            // moves to "sh", whose row has "w", so the node "w" is reached after two characters.
            if (step->isWord())
                for (const NicknameMatcher::TreeNode* node : group.nodes)
                    for (const std::u16string& variant : step->getExtra()) {
                        const NicknameMatcher::TreeNode* reached = node;
                        for (char16_t c : variant)
                            reached = NicknameMatcher::TreeNode::Step(reached, c);
                        if (reached)
                            next->add(reached);
                    }
            // Stays live: a longer variant may go on from here ("s", "sh", "sch").
            ++g;
        }
        // Tested after each character, so a word in the middle of a longer text is enough.
        const bool found =
            std::any_of(next->nodes.begin(), next->nodes.end(),
                        [](const NicknameMatcher::TreeNode* node) { return node->isWord(); });
        // Added only after the loop; inside it, the new group would read the current character a
        // second time.
        live.push_back(std::move(next));
        if (found) {
            pool.releaseLive();
            return true;
        }
    }
    pool.releaseLive();
    return false;
}

}  // namespace match3
