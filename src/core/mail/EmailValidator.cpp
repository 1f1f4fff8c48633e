/*
 * Checks an address by splitting it at its single "@" and checking each side's characters and
 * dots. It then requires a last domain label of two or three characters and no ".." anywhere.
 */
#include "core/mail/EmailValidator.h"

#include <algorithm>

namespace quorint {

namespace {

bool allowed(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           ch == '_' || ch == '-' || ch == '.';
}

bool wellFormedPart(std::string_view part) {
    return !part.empty() && part.front() != '.' && part.back() != '.' &&
           std::all_of(part.begin(), part.end(), allowed);
}

}  // namespace

bool EmailValidator::EmailValidator_mdl(std::string_view address) {
    const auto at = address.find('@');
    if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) {
        return false;
    }
    const std::string_view user = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    if (!wellFormedPart(user) || !wellFormedPart(domain)) return false;
    const auto lastDot = domain.rfind('.');
    if (lastDot == std::string_view::npos) return false;
    const auto topLevel = domain.size() - lastDot - 1;
    return (topLevel == 2 || topLevel == 3) && address.find("..") == std::string_view::npos;
}

}  // namespace quorint
