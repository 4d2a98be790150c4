// The text imports on arbitrary bytes: the bytes as a key=value file (with the raw texts
// recorded) and as a CSV table, every imported text evaluated. A key=value file that imports
// whole must export a table that imports again with the same texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/DeveloperData.h"
#include "serialize/CSVReader.h"
#include "support/FuzzCheck.h"
#include "text/TextManager.h"

using namespace kestrel;

namespace {

class NoRecords : public platform::LocalRecords {
public:
    Entries read(std::string_view, std::string_view) override { return {}; }
    void write(std::string_view, std::string_view, const Entries&) override {}
};

// The first cells of a table's rows after the header: the ids it holds texts for.
std::vector<std::string> IdsOf(const ByteArray& table) {
    std::vector<std::string> ids;
    CSVReader reader(table);
    while (reader.readCell()) {
    }
    while (!reader.isEOF()) {
        std::optional<std::string> id = reader.readCell();
        if (!id)
            continue;
        if (!id->empty())
            ids.push_back(*id);
        while (reader.readCell()) {
        }
    }
    return ids;
}

std::unique_ptr<TextManager> Manager(DeveloperData& developer) {
    auto texts = std::make_unique<TextManager>(developer);
    texts->addLocalization("en", Locale::Get("en-US"));
    texts->addLocalization("ru", Locale::Get("ru-RU"));
    texts->select("ru");
    return texts;
}

std::string Evaluate(TextManager& texts, const std::string& id) {
    std::string out;
    Record vars{{"n", 2}, {"name", "x"}};
    if (!fuzz::readsCleanly([&] { out = texts.translate(id, &vars); }))
        return "<error>";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NoRecords records;
    static DeveloperData developer(records);
    ByteArray bytes = fuzz::bytesOf(data, size);

    std::unique_ptr<TextManager> texts = Manager(developer);
    texts->setRecordRawTexts(true);
    bool whole = fuzz::readsCleanly([&] { texts->parse("ru", bytes); });
    ByteArray exported = texts->exportCSV();
    if (whole) {
        std::unique_ptr<TextManager> again = Manager(developer);
        fuzz::mustSucceed("importing the exported table", [&] { again->parseCSV(exported); });
        for (const std::string& id : IdsOf(exported)) {
            std::string first = Evaluate(*texts, id);
            fuzz::expectSame("an exported text imported again", first, Evaluate(*again, id));
        }
    }

    std::unique_ptr<TextManager> csv = Manager(developer);
    fuzz::readsCleanly([&] { csv->parseCSV(bytes); });
    for (const std::string& id : IdsOf(bytes))
        Evaluate(*csv, id);
    return 0;
}
