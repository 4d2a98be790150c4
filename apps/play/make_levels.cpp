// gemvale_make_levels <tree root>: writes the headless player's levels with the project's
// level writer: data/levels/demo.match3 in the source form, the end-to-end fixtures under
// tests/data/levels/ (the large boards compressed, the others as source).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "match3/level/Level.h"
#include "match3/level/LevelWriter.h"
#include "match3/play/SampleLevels.h"
#include "utils/ByteArray.h"

// Takes each sample level through make, encode and write in turn, stopping at the first failure.
// Files written before that stay on disk. Exit code 2 means a wrong argument count, 1 a failed
// write or an exception.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <tree root>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    try {
        for (const match3::SampleLevels::Entry& entry : match3::SampleLevels::All()) {
            const std::filesystem::path path =
                root / (entry.demo ? "data/levels" : "tests/data/levels") / entry.file;
            // An output stream creates no directories, so the parent must exist first; one that
            // already exists is no error.
            std::filesystem::create_directories(path.parent_path());
            auto level = entry.make();
            kestrel::ByteArray bytes;
            if (entry.compressed)
                match3::LevelWriter().saveBinary(*level, bytes);
            else
                match3::LevelWriter().saveText(*level, bytes);
            // Binary mode keeps the encoded bytes free of newline translation, and opening
            // truncates an existing file.
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.length()));
            // A failed open also ends up here, since streams set a fail state by default instead
            // of throwing.
            if (!out) {
                std::fprintf(stderr, "gemvale_make_levels: cannot write %s\n", path.c_str());
                return 1;
            }
            std::printf("%s\n", path.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gemvale_make_levels: %s\n", e.what());
        return 1;
    }
    return 0;
}
