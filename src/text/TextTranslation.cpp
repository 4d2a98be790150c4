/*
 * Parses a text into a node tree once and evaluates that tree on request. Nested references come
 * back into toString through the nodes, and all evaluations in one localization share its chain of
 * ids. That chain is what reveals cycles and excessive depth.
 */
#include "text/TextTranslation.h"

#include "error/KestrelError.h"
#include "text/Localization.h"
#include "text/node/TextNodeParser.h"

namespace kestrel {
namespace {

// One parser serves all texts, since parse sets its text, position and localization anew at the
// start.
TextNodeParser& SharedParser() {
    static TextNodeParser parser;
    return parser;
}

std::string Chain(const std::vector<const std::string*>& ids, const std::string& last) {
    std::string chain;
    for (const std::string* id : ids)
        chain += *id + " -> ";
    return chain + last;
}

// Keeps the id on the localization's evaluation chain while its text is evaluated.
class ChainEntry {
public:
    ChainEntry(std::vector<const std::string*>& chain, const std::string& id) : chain_(chain) {
        // Stores the address, not a copy, so the id must outlive this entry.
        chain_.push_back(&id);
    }
    // Runs on exceptions too; an id left behind would make the next evaluation look like a cycle.
    ~ChainEntry() { chain_.pop_back(); }
    ChainEntry(const ChainEntry&) = delete;
    ChainEntry& operator=(const ChainEntry&) = delete;

private:
    std::vector<const std::string*>& chain_;
};

}  // namespace

TextTranslation::TextTranslation(Localization& localization, std::string id, std::string_view text,
                                 bool plain)
    : localization_(localization), id_(std::move(id)) {
    if (plain)
        root_ = std::make_shared<TextNodeConstant>(std::string(text));
    else
        root_ = SharedParser().parse(localization, text);
}

std::string TextTranslation::toString(const Record* vars) {
    std::vector<const std::string*>& chain = localization_.evaluating_;
    // Checked before the id joins the chain: if a refers to b and b to a, the chain holds a and b,
    // and the message reads "a -> b -> a".
    for (const std::string* id : chain)
        if (*id == id_)
            throw KestrelError("text_reference_cycle", "Text reference cycle: $(chain)",
                               std::make_shared<Record>(Record{{"chain", Chain(chain, id_)}}));
    if (chain.size() >= Localization::MaxReferenceDepth)
        throw KestrelError(
            "text_reference_depth", "Text references nested deeper than $(depth): $(chain)",
            std::make_shared<Record>(Record{{"depth", Value(int(Localization::MaxReferenceDepth))},
                                            {"chain", Chain(chain, id_)}}));
    ChainEntry entry(chain, id_);
    return root_->toString(localization_, vars);
}

}  // namespace kestrel
