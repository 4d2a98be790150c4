/*
 * Stores one remembered path as JSON text in a local record and reads it back; a failed read only
 * costs the remembered path, while a failed write reaches the caller.
 */
#include "match3/editor/state/EditorState.h"

#include "data/JsonText.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "platform/LocalRecords.h"
#include "serialize/JsonParser.h"

namespace match3 {

std::optional<std::string> EditorState::lastPath() const {
    try {
        for (const auto& [key, text] :
             kestrel::platform::LocalRecords::current().read(RecordName, LocalPath))
            if (key == "lastPath") {
                const kestrel::Value value = kestrel::JsonParser::parse(text);
                // Text that parses to something other than a string counts as absent, without a
                // warning; a kestrel::Error from the read or the parser is logged below.
                if (value.isString())
                    return value.asString();
            }
    } catch (const kestrel::Error& e) {
        kestrel::Record fields;
        fields.set("error", e.message());
        kestrel::Log.warning("editor", "Can't read the editor state: $(error)",
                             kestrel::Value(std::move(fields)));
    }
    return std::nullopt;
}

void EditorState::setLastPath(const std::string& path) {
    kestrel::platform::LocalRecords::current().write(
        RecordName, LocalPath, {{"lastPath", kestrel::JsonText::compact(kestrel::Value(path))}});
}

}  // namespace match3
