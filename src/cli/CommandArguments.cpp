/*
 * Answers questions about the options given to one command. Every query first checks that the
 * declaration has the option, and throws logic_error if not. Given options are held in a multimap
 * with a transparent comparator, so lookups by string_view need no copy. Repeated options keep one
 * entry per occurrence.
 */
#include "cli/CommandArguments.h"

#include <stdexcept>

#include "cli/CommandDeclaration.h"

namespace quorint {

CommandArguments::CommandArguments(const CommandDeclaration& declaration)
    : declaration_(&declaration) {}

// The message names the command by the words actually typed, using title().
void CommandArguments::declared(std::string_view option) const {
    if (declaration_->find(option) == nullptr) {
        throw std::logic_error("the command " + declaration_->title(words_) + " has no option " +
                               std::string(option));
    }
}

bool CommandArguments::has(std::string_view option) const {
    declared(option);
    return given_.find(option) != given_.end();
}

std::optional<std::string> CommandArguments::value(std::string_view option) const {
    declared(option);
    const auto found = given_.find(option);
    if (found == given_.end()) return std::nullopt;
    return found->second;
}

// Unlike value(), an option that was not given throws here. It is meant only for options the
// parser has already required.
const std::string& CommandArguments::text(std::string_view option) const {
    declared(option);
    const auto found = given_.find(option);
    if (found == given_.end()) {
        throw std::logic_error("option " + std::string(option) + " was not given");
    }
    return found->second;
}

std::vector<std::string> CommandArguments::values(std::string_view option) const {
    declared(option);
    std::vector<std::string> values;
    // A multimap keeps equal keys in the order they were inserted, so the values come out in the
    // order the parser stored them.
    const auto [first, last] = given_.equal_range(option);
    for (auto it = first; it != last; ++it) values.push_back(it->second);
    return values;
}

}  // namespace quorint
