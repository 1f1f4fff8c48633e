#pragma once

#include <iosfwd>
#include <string>

namespace quorint {

// What the e-mail backup agent needs and no file may hold, handed over on its standard input
// (never a file, never its command line, which every user of the computer can read): one
// secret a line, in this order, each empty when there is none.
struct StashwellSecrets {
    // The password the send logs in with, in the clear.
    std::string mailPassword;
    // The password the archive is encrypted with, in the clear.
    std::string archivePassword;
    // The key the company's database opens with, so its copy stays encrypted with it.
    std::string databaseKey;

    // The lines for the agent's standard input.
    std::string input() const;
    // Reads the lines input() wrote; a line missing at the end reads as empty, and a CR
    // before a line's end is dropped.
    static StashwellSecrets read(std::istream& in);
};

}  // namespace quorint
