#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli/CliApplication.h"
#include "cli/CommandLine.h"

namespace quorint::test {
namespace {

const std::vector<CommandDeclaration>& commands() { return CliApplication::declarations(); }

std::string named(const CommandDeclaration& declaration) {
    return declaration.title(declaration.words());
}

// Options are read before the command is known, so a name must take a value everywhere or
// nowhere.
TEST(CliDeclarationsTest, AnOptionHasOneShapeInEveryCommand) {
    std::map<std::string, std::pair<bool, bool>> shapes;
    for (const CommandDeclaration& declaration : commands()) {
        for (const auto& option : declaration.options()) {
            const std::pair shape{option.value.empty(), option.valueOptional};
            const auto [found, added] = shapes.emplace(option.name, shape);
            EXPECT_EQ(found->second, shape) << option.name << " in " << named(declaration);
        }
    }
}

TEST(CliDeclarationsTest, EveryCommandAndOptionIsExplainedAndVariantsAreChosenApart) {
    std::map<std::string, std::vector<std::string>> choosers;
    for (const CommandDeclaration& declaration : commands()) {
        EXPECT_FALSE(declaration.help().empty()) << named(declaration);
        for (const auto& option : declaration.options()) {
            EXPECT_FALSE(option.help.empty()) << option.name << " in " << named(declaration);
        }
        for (const auto& argument : declaration.arguments()) {
            EXPECT_FALSE(argument.help.empty()) << argument.name << " in " << named(declaration);
        }
        for (const std::string& name : declaration.names()) {
            choosers[name].push_back(declaration.chooser());
        }
    }
    for (auto& [name, chosenBy] : choosers) {
        std::sort(chosenBy.begin(), chosenBy.end());
        EXPECT_EQ(std::adjacent_find(chosenBy.begin(), chosenBy.end()), chosenBy.end())
            << name << ": two declarations no option tells apart";
    }
}

// A value each check takes, tried from a few that commands expect.
std::string valueFor(const CommandDeclaration::Option& option) {
    const std::string first = option.value.substr(0, option.value.find('|'));
    for (const std::string& candidate :
         {std::string("1"), std::string("2026-01-31"), first, std::string("a=b"),
          std::string("utf-8"), std::string("postgresql://quorint@server/firma")}) {
        if (!option.check || option.check(option.name, candidate).empty()) return candidate;
    }
    return first;
}

// Every command can be reached: its words, the company, its required options and arguments
// make a line that the reader takes for this command and no other, with nothing missing.
TEST(CliDeclarationsTest, EachCommandIsReadBackFromItsOwnLine) {
    const CommandLine reader(commands());
    for (const CommandDeclaration& declaration : commands()) {
        for (const std::string& name : declaration.names()) {
            SCOPED_TRACE(name + " " + declaration.chooser());
            std::vector<std::string> args;
            if (declaration.onCompanyOnly()) args = {"--company", "Demo"};
            for (std::size_t start = 0; start <= name.size();) {
                const std::size_t end = std::min(name.find(' ', start), name.size());
                args.push_back(name.substr(start, end - start));
                start = end + 1;
            }
            for (const auto& argument : declaration.arguments()) {
                if (argument.required) args.push_back("a=b");
            }
            for (const auto& option : declaration.options()) {
                if (!option.required) continue;
                args.push_back(option.name);
                if (!option.value.empty()) args.push_back(valueFor(option));
            }
            const auto outcome = reader.parse(args);
            EXPECT_EQ(outcome.declaration, &declaration) << outcome.problem;
            // Only a command's own check may refuse what stands in for a script's texts.
            if (!outcome.arguments) {
                EXPECT_TRUE(declaration.extraCheck()) << outcome.problem;
            } else {
                EXPECT_EQ(&outcome.arguments->declaration(), &declaration);
            }
        }
    }
}

}  // namespace
}  // namespace quorint::test
