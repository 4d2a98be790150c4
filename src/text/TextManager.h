#pragma once
// The process-wide owner of the localised texts: one Localization per registered tag, the
// imports of CSV tables and key=value files, the selected localization, and the turning of
// a text id plus variables into the text to show (translate, the TextHandle, LocalizedText).
//
// With the raw-text flag on (the developer flag "need-export-texts", read at each reset) the
// key=value imports record what they read, and exportCSV writes it back as one table.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/DeveloperData.h"
#include "text/Localization.h"
#include "utils/ByteArray.h"

namespace kestrel {

class TextHandle;

class TextManager {
public:
    static TextManager& Instance();
    explicit TextManager(DeveloperData& developer = DeveloperData::Instance());

    // A new empty localization under the tag (replacing one of the same tag).
    Localization& addLocalization(const std::string& tag, const Locale& locale);
    // Imports a CSV table: the header row names a tag per column after the first, every
    // further row holds an id and its texts. The buffer's position is 0 before and after.
    void parseCSV(ByteArray& data);
    // Imports a key=value text file into the localization of the tag.
    void parse(const std::string& tag, ByteArray& data);
    ByteArray exportCSV() const;

    // An unregistered tag raises "invalid_localization" and changes nothing.
    void select(const std::string& tag);
    // Drops the selection, the localizations and the handles, and rereads the raw-text flag;
    // the last selected tag and the raw texts already recorded stay.
    void reset();

    std::shared_ptr<TextHandle> getText(const std::string& id);
    // The empty text without a selection.
    std::string translate(const std::string& id, const Record* vars);
    // Raises "locale not selected" without a selection.
    bool hasText(const std::string& id) const;
    // Raises "locale not selected" without a selection.
    const Locale& getLocale() const;
    const std::string& getLocaleID() const { return selectedID_; }
    bool recordsRawTexts() const { return recordRaw_; }
    // Switches the recording of raw texts until the next reset.
    void setRecordRawTexts(bool on) { recordRaw_ = on; }

private:
    Localization& localization(const std::string& tag);
    void recordRaw(const std::string& id, const std::string& tag, const std::string& text);

    DeveloperData& developer_;
    std::map<std::string, std::shared_ptr<Localization>> localizations_;
    // Stays usable when its tag is registered again; the selection keeps it.
    std::shared_ptr<Localization> selected_;
    std::string selectedID_;
    std::unordered_map<std::string, std::shared_ptr<TextHandle>> handles_;

    bool recordRaw_ = false;
    std::vector<std::string> rawOrder_;  // ids in the order first recorded
    std::vector<std::string> rawTags_;   // tags in the order first recorded
    std::map<std::string, std::map<std::string, std::string>> raw_;  // id, tag, text
};

// A handle on a text id that looks the id up in the selected localization whenever it is
// shown, so it follows a change of locale. Not named Text: that is the display object, and
// two classes of one name in one program would share their inline functions.
class TextHandle {
public:
    TextHandle(std::string id, TextManager& manager) : id_(std::move(id)), manager_(manager) {}
    // The handle of the process-wide manager.
    static std::shared_ptr<TextHandle> Get(const std::string& id);
    const std::string& id() const { return id_; }
    std::string toString(const Record* vars = nullptr) const;

private:
    std::string id_;
    TextManager& manager_;
};

// The text of the id with the variables; none for an empty id, the empty text without a
// selected localization.
std::optional<std::string> LocalizedText(const std::string& id, const Record* vars = nullptr);

}  // namespace kestrel
