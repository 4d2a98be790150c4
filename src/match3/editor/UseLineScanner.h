#pragma once
// The use lines of a level script: in the leading block of comment lines, a line that is two
// dashes, optional white space, "use", optional white space, "local" or "global", optional
// white space and a module name of letters, digits, "/" and "." with nothing after it. Empty
// lines are passed over; the first line that does not begin with two dashes ends the block.
// Lines end at line feeds; white space (carriage returns included) is trimmed at both ends.

#include <string>
#include <string_view>
#include <vector>

namespace match3 {

struct UseLine {
    bool global = false;
    std::string module;
};

class UseLineScanner {
public:
    // The use lines of the text, in order, appended to out.
    static void Scan(std::string_view text, std::vector<UseLine>& out);
    // The use line a trimmed comment line is, if any.
    static bool Match(std::string_view line, UseLine& out);
};

}  // namespace match3
