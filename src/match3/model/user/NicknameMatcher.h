#pragma once
// Finds bad words inside a nickname even when look-alike characters stand in for their
// letters: Latin and Cyrillic letters for each other, digits and signs for letters, and runs
// of several characters for one letter ("sch" for "ш"). The bad words sit in a character tree;
// the look-alike classes in a second one, built once for the process. match walks both at
// once over the text: some run of the text matches when it can be cut into tokens, each either
// a character as itself or a look-alike variant replaced by one of its class mates, whose
// replacements join to a stored word. The text is not lower-cased: a capital letter reaches
// a lower-case word only through its class. Characters are 16-bit code units.
//
// A match allocates nothing once its search states have been used: they come from a
// process-wide free list and keep the storage of their node lists, and the list of live states
// is one list reused by every match. Main thread only.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace match3 {

class NicknameMatcher {
public:
    // (A member type: the decision trees of the bots have a node type of that name too.)
    // A node of a character tree: children by 16-bit code, sorted by it (most nodes have few),
    // a word flag, and its extra texts: the word that ends here in the bad-word tree, the
    // variants the variant ending here may stand for in the look-alike tree. A node with many
    // children (the roots) also indexes those of the ASCII and Cyrillic blocks directly: a
    // match steps from the roots most of the time.
    class TreeNode {
    public:
        // The child for the code, made when missing.
        TreeNode* getNode(char16_t code);
        // The child for the code, or null.
        TreeNode* findNode(char16_t code) const;
        // findNode of the node; null for no node.
        static TreeNode* Step(const TreeNode* node, char16_t code) {
            return node ? node->findNode(code) : nullptr;
        }
        void setWord() { word_ = true; }
        bool isWord() const { return word_; }
        void setExtra(std::u16string text) { extra_.assign(1, std::move(text)); }
        void addExtra(std::u16string text) { extra_.push_back(std::move(text)); }
        const std::vector<std::u16string>& getExtra() const { return extra_; }

    private:
        static constexpr size_t DirectAfter = 16;
        // The slot of a code in the direct index, or -1 outside its two blocks.
        static int DirectSlot(char16_t code) {
            if (code < 0x80)
                return code;
            return code >= 0x400 && code < 0x480 ? 0x80 + (code - 0x400) : -1;
        }

        std::vector<std::pair<char16_t, std::unique_ptr<TreeNode>>> children_;
        std::unique_ptr<std::array<TreeNode*, 0x100>> direct_;
        bool word_ = false;
        std::vector<std::u16string> extra_;
    };

    NicknameMatcher();

    // Stores a word (expected lower-case); a word stored twice changes nothing. The empty word
    // makes every text match.
    void addWord(std::u16string_view word);
    // True when a bad word occurs in the text under the look-alike rule above.
    bool match(std::u16string_view text) const;

    // The look-alike tree, built from the class table on first use.
    static const TreeNode& LookAlikes();

private:
    TreeNode words_;
};

}  // namespace match3
