/*
 * Fills a pooled entry on the way out and empties it on the way back.
 */
#include "match3/editor/EditorScriptFile.h"

#include "utils/FreeList.h"

namespace match3 {

EditorScriptFile* EditorScriptFile::Make(std::optional<std::string> path, std::string name,
                                         int32_t type, const kestrel::ByteArray* content) {
    EditorScriptFile* file = kestrel::FreeList<EditorScriptFile>::Shared().Take();
    file->path = std::move(path);
    file->name = std::move(name);
    file->type = type;
    file->content.clear();
    // A null content leaves the bytes empty, as a reused entry was cleared above.
    if (content)
        file->content.writeBytes(content->data(), content->length());
    file->content.setPosition(0);
    return file;
}

void EditorScriptFile::dispose() {
    content.clear();
    path.reset();
    name.clear();
    // After this the entry may be handed out again, so callers must drop their pointer.
    kestrel::FreeList<EditorScriptFile>::Shared().Give(this);
}

}  // namespace match3
