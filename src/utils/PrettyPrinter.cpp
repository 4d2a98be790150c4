/*
 * Splits text at line feeds and gathers finished lines, keeping one open line between calls. Both
 * write calls share the splitter: write ends a line before each piece but the first, writeLine
 * after each piece. The started flag tells whether the open line already has its indent.
 */
#include "utils/PrettyPrinter.h"

namespace kestrel {
namespace {

// Calls f at least once: an empty text is one empty piece, so writeLine still ends a line for it
// while write changes nothing.
template <class F>
void ForEachPiece(std::string_view text, F f) {
    size_t start = 0;
    for (bool first = true;; first = false) {
        size_t end = text.find('\n', start);
        f(text.substr(start, end == std::string_view::npos ? end : end - start), first);
        if (end == std::string_view::npos)
            return;
        start = end + 1;
    }
}

}  // namespace

void PrettyPrinter::append(std::string_view piece) {
    if (piece.empty())
        return;
    if (!started_) {
        current_.assign(size_t(level_) * 2, ' ');
        started_ = true;
    }
    current_ += piece;
}

void PrettyPrinter::endLine() {
    if (!started_)
        current_.assign(size_t(level_) * 2, ' ');
    lines_.push_back(std::move(current_));
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    current_.clear();
    started_ = false;
}

void PrettyPrinter::write(std::string_view text) {
    ForEachPiece(text, [this](std::string_view piece, bool first) {
        if (!first)
            endLine();
        append(piece);
    });
}

void PrettyPrinter::writeLine(std::string_view text) {
    ForEachPiece(text, [this](std::string_view piece, bool) {
        append(piece);
        endLine();
    });
}

std::string PrettyPrinter::collectOutput() {
    if (started_)
        endLine();
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0)
            out += '\n';
        out += lines_[i];
    }
    return out;
}

}  // namespace kestrel
