/*
 * Writes the three secrets as newline-ended lines in the order mailPassword, archivePassword,
 * databaseKey, and read() takes them back in that same order.
 */
#include "core/backup/StashwellSecrets.h"

#include <istream>

namespace quorint {

namespace {

std::string line(std::istream& in) {
    std::string text;
    std::getline(in, text);
    // Drops one trailing CR, so a line ended by CR LF reads the same as one ended by LF.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

}  // namespace

std::string StashwellSecrets::input() const {
    return mailPassword + "\n" + archivePassword + "\n" + databaseKey + "\n";
}

StashwellSecrets StashwellSecrets::read(std::istream& in) {
    StashwellSecrets secrets;
    secrets.mailPassword = line(in);
    secrets.archivePassword = line(in);
    secrets.databaseKey = line(in);
    return secrets;
}

}  // namespace quorint
