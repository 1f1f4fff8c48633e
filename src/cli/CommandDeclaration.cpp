/*
 * Builds the declaration of one command through chained calls that each return *this. The
 * declaration holds its words (each may list alternatives separated by '|'), help text, options,
 * positional arguments, option groups and a whole-command check. Declaration mistakes throw
 * logic_error as soon as they are made. names() expands the alternatives into every spelling, and
 * title() names the command in messages.
 */
#include "cli/CommandDeclaration.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "cli/CommandLine.h"
#include "cli/DateArgument.h"
#include "cli/JsonFields.h"

namespace quorint {

namespace {

// Splits "document|doc" into {"document", "doc"}. A word without '|' gives just itself, and an
// empty word gives an empty list.
std::vector<std::string> alternatives(const std::string& word) {
    std::vector<std::string> parts;
    std::istringstream stream(word);
    std::string part;
    while (std::getline(stream, part, '|')) parts.push_back(part);
    return parts;
}

}  // namespace

CommandDeclaration::CommandDeclaration(std::vector<std::string> words, std::string help)
    : words_(std::move(words)), help_(std::move(help)) {}

CommandDeclaration& CommandDeclaration::onCompany() {
    company_ = true;
    return *this;
}

CommandDeclaration& CommandDeclaration::asksPassword() {
    password_ = true;
    return *this;
}

// The chooser must already be declared as a required switch, meaning it has an empty value name,
// so this must be called after that option.
CommandDeclaration& CommandDeclaration::chosenBy(std::string option) {
    const Option* chooser = find(option);
    if (chooser == nullptr || !chooser->required || !chooser->value.empty()) {
        throw std::logic_error("a declaration is chosen by one of its required switches: " +
                               option);
    }
    chooser_ = std::move(option);
    return *this;
}

// A repeated name throws. layout_ records options and arguments together, in the order they were
// declared.
CommandDeclaration& CommandDeclaration::option(Option option) {
    if (find(option.name) != nullptr)
        throw std::logic_error("option declared twice: " + option.name);
    layout_.push_back(option.name);
    options_.push_back(std::move(option));
    return *this;
}

CommandDeclaration& CommandDeclaration::required(std::string name, std::string value,
                                                 std::string help, ValueCheck check) {
    return option({.name = std::move(name),
                   .value = std::move(value),
                   .help = std::move(help),
                   .required = true,
                   .check = std::move(check)});
}

CommandDeclaration& CommandDeclaration::optional(std::string name, std::string value,
                                                 std::string help, ValueCheck check) {
    return option({.name = std::move(name),
                   .value = std::move(value),
                   .help = std::move(help),
                   .check = std::move(check)});
}

CommandDeclaration& CommandDeclaration::flag(std::string name, std::string help) {
    return option({.name = std::move(name), .help = std::move(help)});
}

CommandDeclaration& CommandDeclaration::argument(Argument argument) {
    layout_.push_back(argument.name);
    arguments_.push_back(std::move(argument));
    return *this;
}

// Every named option must already be declared, so groups are added after their options.
CommandDeclaration& CommandDeclaration::together(std::vector<std::string> options, bool required) {
    for (const std::string& name : options) {
        if (find(name) == nullptr) throw std::logic_error("group of undeclared option " + name);
    }
    groups_.push_back({GroupKind::Together, required, std::move(options)});
    return *this;
}

CommandDeclaration& CommandDeclaration::oneAtATime(std::vector<std::string> options) {
    for (const std::string& name : options) {
        if (find(name) == nullptr) throw std::logic_error("group of undeclared option " + name);
    }
    groups_.push_back({GroupKind::OneAtATime, false, std::move(options)});
    return *this;
}

CommandDeclaration& CommandDeclaration::check(Check check) {
    check_ = std::move(check);
    return *this;
}

CommandDeclaration& CommandDeclaration::documentKey() {
    return required("--type", "TIP", "tipul documentului (Factura, Proforma, Aviz...)")
        .required("--series", "SERIE", "seria documentului")
        .required("--number", "NR", "numarul documentului");
}

CommandDeclaration& CommandDeclaration::yes(std::string help) {
    return flag("--yes", std::move(help));
}

CommandDeclaration& CommandDeclaration::json(std::string help) {
    return flag("--json", std::move(help));
}

// The returned check gives an empty text for an accepted value. For example, with values {"a",
// "b"}, the value "c" gets a message listing the allowed values.
CommandDeclaration::ValueCheck CommandDeclaration::oneOf(std::vector<std::string> values) {
    return [values = std::move(values)](const std::string& option, const std::string& value) {
        if (std::find(values.begin(), values.end(), value) != values.end()) return std::string();
        return option + " este " + CommandLine::listed(values, "sau") + ", nu \"" + value + "\"";
    };
}

CommandDeclaration::ValueCheck CommandDeclaration::number() {
    return [](const std::string& option, const std::string& value) {
        return JsonFields::numberProblem(option, value);
    };
}

CommandDeclaration::ValueCheck CommandDeclaration::isoDate() {
    return [](const std::string& option, const std::string& value) {
        if (DateArgument::iso(value)) return std::string();
        return option + " este o data AAAA-LL-ZZ, nu \"" + value + "\"";
    };
}

// Accepts both day formats that DateArgument::isoDay understands; isoDate above accepts only the
// ISO form.
CommandDeclaration::ValueCheck CommandDeclaration::day() {
    return [](const std::string& option, const std::string& value) {
        if (!DateArgument::isoDay(value).empty()) return std::string();
        return option + " este o data zz.ll.aaaa sau aaaa-ll-zz, nu \"" + value + "\"";
    };
}

// A linear search by exact name. It returns a pointer into options_, which is valid only until
// another option is added.
const CommandDeclaration::Option* CommandDeclaration::find(std::string_view option) const {
    const auto found = std::find_if(options_.begin(), options_.end(),
                                    [option](const Option& o) { return o.name == option; });
    return found == options_.end() ? nullptr : &*found;
}

std::vector<std::string> CommandDeclaration::wordsAt(std::size_t place) const {
    if (place >= words_.size()) return {};
    return alternatives(words_[place]);
}

bool CommandDeclaration::offers(std::size_t place, std::string_view word) const {
    if (place >= words_.size()) return false;
    const auto parts = alternatives(words_[place]);
    return std::find(parts.begin(), parts.end(), word) != parts.end();
}

// Builds every spelling as a cross product of the alternatives. For example, words
// {"document|doc", "cancel"} give "document cancel" and "doc cancel".
std::vector<std::string> CommandDeclaration::names() const {
    std::vector<std::string> names{""};
    for (const std::string& word : words_) {
        std::vector<std::string> longer;
        for (const std::string& name : names) {
            for (const std::string& part : alternatives(word)) {
                longer.push_back(name.empty() ? part : name + " " + part);
            }
        }
        names = std::move(longer);
    }
    return names;
}

// Typed words replace the declared ones where given, and the chooser switch is appended when set.
// For example, with words {"document|doc", "cancel"}, typed {"doc"} gives "doc cancel".
std::string CommandDeclaration::title(const std::vector<std::string>& typed) const {
    std::string title;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        title += (i == 0 ? "" : " ") + (i < typed.size() ? typed[i] : words_[i]);
    }
    return chooser_.empty() ? title : title + " " + chooser_;
}

}  // namespace quorint
