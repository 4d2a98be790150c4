// The developer console's log handler in one process, for counting instructions under
// callgrind:
//   gemvale_console_count N   N info lines with two placeholders (a number and a text) logged
//                             while the console exists and is hidden
// It prints what it did; measure.sh subtracts the same program logging none. The console
// sees every line of a developer run, so this is the cost it adds to each.
#include <cstdio>
#include <cstdlib>

#include "app/console/Console.h"
#include "log/Logger.h"

using namespace kestrel;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gemvale_console_count LINES\n");
        return 2;
    }
    const long lines = std::strtol(argv[1], nullptr, 10);
    Console console(nullptr);
    // The data is made once, as a caller's record is made before the call.
    const Value data = Record{{"score", 1250}, {"level", "world1/level5"}};
    // Fill the ring first, so that the counted lines reuse its slots as a long run does.
    for (int i = 0; i < Console::LogLines; ++i)
        console.log().addLine(std::string(80, 'x'));
    for (long i = 0; i < lines; ++i)
        console.log().log(LogLevel::INFO, "game", "Level $(level) done with $(score) points", data);
    std::printf("lines %ld held %d newest %s\n", lines, console.log().length(),
                console.log().at(0).c_str());
    return 0;
}
