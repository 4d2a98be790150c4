/*
 * Imports texts into localizations and turns ids into strings to show. Tags have to be registered
 * with addLocalization first: parseCSV skips the columns of unknown tags, while parse and select
 * throw. Both imports end in Localization::add, so a repeated id or a bad template stops the
 * import with the earlier texts already stored. For display, LocalizedText goes through a
 * TextHandle to translate, which asks the localization selected at that moment.
 */
#include "text/TextManager.h"

#include <algorithm>

#include "error/KestrelError.h"
#include "serialize/CSVReader.h"
#include "serialize/CSVWriter.h"
#include "utils/StringUtils.h"
#include "utils/Utf16.h"

namespace kestrel {
namespace {

// Never returns, so callers can use their iterator right after the check.
[[noreturn]] void UnknownLocalization(const std::string& tag) {
    throw KestrelError("invalid_localization", "Unknown localization $(id)",
                       std::make_shared<Record>(Record{{"id", tag}}));
}

// Every CR LF pair and every lone CR becomes LF.
std::string NormalizeBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // Skips the LF of a pair, so "a\r\nb" gets one break, not two.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits at CR, LF or CR LF and keeps empty lines, but a final break adds none: "a\r\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

// Tests the first whole character, not the first byte, because white space outside ASCII takes
// several bytes in UTF-8.
bool StartsWithWhiteSpace(const std::string& line) {
    size_t end = 0;
    Utf16::DecodeNext(line, end);
    return StringUtils::Trim(std::string_view(line).substr(0, end)).empty();
}

// The "=" that ends the key: the first one after at least one other character.
size_t KeyEnd(const std::string& line) {
    // In "==a=b" the first other character is at 2 and the result is 3, giving key "a" and value
    // "b". A line of equals signs alone has no key.
    size_t first = line.find_first_not_of('=');
    if (first == std::string::npos)
        return std::string::npos;
    return line.find('=', first);
}

}  // namespace

TextManager& TextManager::Instance() {
    static TextManager instance;
    return instance;
}

// The developer flag is not read here: recording stays off until reset or setRecordRawTexts turns
// it on.
TextManager::TextManager(DeveloperData& developer) : developer_(developer) {}

Localization& TextManager::addLocalization(const std::string& tag, const Locale& locale) {
    // Replacing a selected localization does not change what is shown: selected_ still holds the
    // old one until select is called again.
    auto& slot = localizations_[tag];
    slot = std::make_shared<Localization>(locale);
    return *slot;
}

Localization& TextManager::localization(const std::string& tag) {
    auto found = localizations_.find(tag);
    if (found == localizations_.end())
        UnknownLocalization(tag);
    return *found->second;
}

void TextManager::parseCSV(ByteArray& data) {
    data.setPosition(0);
    CSVReader reader(data);
    std::vector<std::shared_ptr<Localization>> columns;
    while (std::optional<std::string> cell = reader.readCell()) {
        if (columns.empty()) {
            // The first header cell stands over the ids. It and unknown tags get a null entry, so
            // that the indexes here match the cell positions in later rows.
            columns.push_back(nullptr);
            continue;
        }
        auto found = localizations_.find(*cell);
        columns.push_back(found == localizations_.end() ? nullptr : found->second);
    }
    while (!reader.isEOF()) {
        std::optional<std::string> id = reader.readCell();
        if (!id)
            continue;
        // Reads on to the end of the row even when the cells are dropped, so that the next
        // readCell starts a new row.
        for (size_t column = 1; std::optional<std::string> cell = reader.readCell(); ++column) {
            if (id->empty() || column >= columns.size() || !columns[column])
                continue;
            columns[column]->add(*id, NormalizeBreaks(*cell));
        }
    }
    data.setPosition(0);
}

void TextManager::parse(const std::string& tag, ByteArray& data) {
    Localization& target = localization(tag);
    std::vector<std::string> lines = SplitLines(data.view());
    size_t no = 0;
    while (no < lines.size()) {
        const std::string& line = lines[no];
        if (StringUtils::Trim(line).empty()) {
            ++no;
            continue;
        }
        size_t equals = KeyEnd(line);
        // The number in the error is the index into lines, which counts from 0.
        if (equals == std::string::npos)
            throw KestrelError(
                "text_parse_error", "Can't parse line $(no):\n$(line)",
                std::make_shared<Record>(Record{{"no", Value(int64_t(no))}, {"line", line}}));
        // The key is the run of characters other than "=" before that "=": equals signs
        // leading the line belong to neither key nor value.
        size_t keyStart = line.find_first_not_of('=');
        std::string key = StringUtils::Trim(line.substr(keyStart, equals - keyStart));
        std::string value = StringUtils::Trim(line.substr(equals + 1));
        ++no;
        while (no < lines.size()) {
            const std::string& next = lines[no];
            // Empty lines inside a value are skipped without a trace: "a=1", "" and "  2" give
            // "1\n2". A line of spaces alone counts as a continuation with an empty part, so it
            // adds a break to a value that has text.
            if (next.empty()) {
                ++no;
                continue;
            }
            if (!StartsWithWhiteSpace(next))
                break;
            std::string part = StringUtils::Trim(next);
            if (value.empty())
                value = part;
            else
                value += "\n" + part;
            ++no;
        }
        // Recorded before add, so a text that add rejects is still in the export.
        if (recordRaw_)
            recordRaw(key, tag, value);
        target.add(key, value);
    }
}

void TextManager::recordRaw(const std::string& id, const std::string& tag,
                            const std::string& text) {
    auto& byTag = raw_[id];
    // An empty map means a new id, because the last step below stores at least one tag for it.
    // Recording the same id and tag again replaces the text but keeps its place in the order.
    if (byTag.empty())
        rawOrder_.push_back(id);
    if (std::find(rawTags_.begin(), rawTags_.end(), tag) == rawTags_.end())
        rawTags_.push_back(tag);
    byTag[tag] = text;
}

ByteArray TextManager::exportCSV() const {
    ByteArray out;
    CSVWriter writer(out);
    writer.writeCell("ID");
    for (const std::string& tag : rawTags_)
        writer.writeCell(tag);
    writer.endLine();
    for (const std::string& id : rawOrder_) {
        writer.writeCell(id);
        const auto& byTag = raw_.at(id);
        for (const std::string& tag : rawTags_) {
            auto found = byTag.find(tag);
            // An id without a text for the tag writes an absent cell, kept apart from a text that
            // is empty.
            writer.writeCell(found == byTag.end() ? std::optional<std::string_view>()
                                                  : std::optional<std::string_view>(found->second));
        }
        writer.endLine();
    }
    out.setPosition(0);
    return out;
}

void TextManager::select(const std::string& tag) {
    auto found = localizations_.find(tag);
    if (found == localizations_.end())
        UnknownLocalization(tag);
    selected_ = found->second;
    selectedID_ = tag;
}

void TextManager::reset() {
    selected_ = nullptr;
    localizations_.clear();
    // Handles held elsewhere keep working, as they need only their id and the manager; they give
    // the empty text until the next select.
    handles_.clear();
    std::optional<Value> flag = developer_.read("need-export-texts");
    // Only a missing flag or a plain false turns recording off; another value, such as the number
    // 0, turns it on.
    recordRaw_ = flag && !(flag->isBool() && !flag->asBool());
}

std::shared_ptr<TextHandle> TextManager::getText(const std::string& id) {
    auto& handle = handles_[id];
    if (!handle)
        handle = std::make_shared<TextHandle>(id, *this);
    return handle;
}

std::string TextManager::translate(const std::string& id, const Record* vars) {
    if (!selected_)
        return {};
    return selected_->getText(id)->toString(vars);
}

// Makes no placeholder itself, but one left by an earlier translate of the id counts as a text.
bool TextManager::hasText(const std::string& id) const {
    if (!selected_)
        throw Error("locale not selected");
    return selected_->hasText(id);
}

const Locale& TextManager::getLocale() const {
    if (!selected_)
        throw Error("locale not selected");
    return selected_->getLocale();
}

std::shared_ptr<TextHandle> TextHandle::Get(const std::string& id) {
    return TextManager::Instance().getText(id);
}

std::string TextHandle::toString(const Record* vars) const {
    return manager_.translate(id_, vars);
}

std::optional<std::string> LocalizedText(const std::string& id, const Record* vars) {
    if (id.empty())
        return std::nullopt;
    return TextHandle::Get(id)->toString(vars);
}

}  // namespace kestrel
