/*
 * Tests the command-line reader and its usage text against a small program declared here rather
 * than the real one. declarations builds commands covering what the reader handles: a company
 * command with two variants told apart by --all, word alternatives, paired and exclusive options,
 * value checks, a command-level check, repeated options and arguments. fixture keeps one copy, so
 * tests can index into it, and parse runs a new CommandLine over it. The tests pin exact problem
 * texts, where options may stand, how optional values are taken, the error for undeclared options,
 * and the layout of CommandUsage.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/CommandUsage.h"

namespace quorint::test {
namespace {

// A small program: a command of the company with a chosen variant, a group of each kind, a
// repeated option, an optional value and arguments.
std::vector<CommandDeclaration> declarations() {
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(std::vector<std::string>{"companies"}, "firmele");
    // Two declarations share the words "doc pdf". The second is marked chosenBy("--all"), so the
    // reader picks it when --all is given and the first one otherwise.
    commands.emplace_back(std::vector<std::string>{"doc", "pdf"}, "un document");
    // Judging by the expected synopsis, documentKey brings --type, --series and --number as
    // required options.
    commands.back().onCompany().documentKey().optional("--out", "FISIER", "fisierul");
    commands.emplace_back(std::vector<std::string>{"doc", "pdf"}, "toate documentele");
    commands.back()
        .onCompany()
        .option({.name = "--all", .help = "toate", .required = true})
        .required("--out-dir", "DOSAR", "dosarul")
        .chosenBy("--all");
    // "cancel|restore" lets one declaration answer to both "doc cancel" and "doc restore", as the
    // mistake and usage texts show.
    commands.emplace_back(std::vector<std::string>{"doc", "cancel|restore"}, "anuleaza");
    commands.back().onCompany().documentKey().yes("confirma");
    commands.emplace_back(std::vector<std::string>{"report"}, "un raport");
    // --from and --to must come together and --csv excludes --json. The command's own check
    // refuses EUR without --json, and the mistake cases show that the check runs after the
    // per-option checks.
    commands.back()
        .onCompany()
        .optional("--from", "DATA", "de la", CommandDeclaration::day())
        .optional("--to", "DATA", "pana la", CommandDeclaration::day())
        .together({"--from", "--to"})
        .option({.name = "--csv", .value = "FISIER", .help = "csv", .valueOptional = true})
        .json()
        .oneAtATime({"--csv", "--json"})
        .optional("--currency", "RON|EUR", "moneda", CommandDeclaration::oneOf({"RON", "EUR"}))
        .check([](const CommandArguments& arguments) -> std::string {
            // An empty string accepts the arguments; any other text is the problem reported.
            return arguments.value("--currency") == "EUR" && !arguments.has("--json")
                       ? "EUR doar cu --json"
                       : "";
        });
    commands.emplace_back(std::vector<std::string>{"import"}, "importa");
    commands.back()
        .onCompany()
        .argument({.name = "FISIER", .help = "fisierul"})
        .option({.name = "--map", .value = "A=B", .help = "potrivire", .repeated = true});
    commands.emplace_back(std::vector<std::string>{"set"}, "schimba");
    // A repeated argument takes one or more values and is shown with "..." in the synopsis.
    commands.back().argument({.name = "NUME=VALOARE", .help = "o setare", .repeated = true});
    commands.emplace_back(std::vector<std::string>{"words"}, "in litere");
    commands.back()
        .argument({.name = "SUMA", .help = "suma"})
        .optional("--rate", "CURS", "curs", CommandDeclaration::number());
    return commands;
}

const std::vector<CommandDeclaration>& fixture() {
    // Built once per process, so the declaration addresses and indices the tests use stay fixed.
    static const std::vector<CommandDeclaration> commands = declarations();
    return commands;
}

CommandLine::Outcome parse(const std::vector<std::string>& args) {
    // Each call builds a new reader over the shared declarations.
    return CommandLine(fixture()).parse(args);
}

TEST(CommandLineTest, MistakesAreToldByWhatTheDeclarationSays) {
    struct Case {
        std::vector<std::string> args;
        std::string problem;
    };
    // Each case pins the whole message. "doc print" gives the same text as "doc" alone, and a
    // mistake of the --all variant names it as "doc pdf --all".
    const std::vector<Case> cases{
        {{}, "nu este data nicio comanda"},
        {{"frobnicate"}, "comanda necunoscuta \"frobnicate\""},
        {{"--company", "X", "doc"}, "doc este urmat de pdf, cancel sau restore"},
        {{"--company", "X", "doc", "print"}, "doc este urmat de pdf, cancel sau restore"},
        {{"doc", "pdf", "--type", "F", "--series", "A", "--number", "1"},
         "comanda doc pdf cere --company"},
        {{"--company", "X", "companies"}, "comanda companies nu primeste --company"},
        {{"--password-stdin", "companies"},
         "--password-stdin tine de comenzile pe o firma (--company)"},
        {{"companies", "--bogus"}, "optiune necunoscuta --bogus"},
        {{"companies", "--json"}, "companies nu primeste --json"},
        {{"--company", "X", "doc", "pdf", "--type"}, "optiunea --type cere o valoare"},
        {{"--company", "X", "doc", "cancel", "--yes=da", "--type", "F"},
         "optiunea --yes nu primeste o valoare"},
        {{"--company", "X", "doc", "pdf", "--type", "F"}, "doc pdf cere --series si --number"},
        {{"--company", "X", "doc", "restore", "--series", "A"},
         "doc restore cere --type si --number"},
        {{"--company", "X", "doc", "pdf", "--all", "--type", "F", "--out-dir", "d"},
         "doc pdf --all nu primeste --type"},
        {{"--company", "X", "doc", "pdf", "--all"}, "doc pdf --all cere --out-dir"},
        {{"--company", "X", "doc", "pdf", "--type", "F", "--series", "A", "--number", "1",
          "--out-dir", "d"},
         "doc pdf nu primeste --out-dir"},
        {{"--company", "X", "report", "--json", "--json"}, "optiunea --json este data de doua ori"},
        {{"--company", "X", "--company", "Y", "companies"},
         "optiunea --company este data de doua ori"},
        {{"--company", "X", "report", "--from", "01.03.2024"}, "--from si --to se dau impreuna"},
        {{"--company", "X", "report", "--from", "x", "--to", "01.03.2024"},
         "--from este o data zz.ll.aaaa sau aaaa-ll-zz, nu \"x\""},
        {{"--company", "X", "report", "--csv", "--json"}, "--csv si --json se dau cate unul"},
        {{"--company", "X", "report", "--currency", "USD"},
         "--currency este RON sau EUR, nu \"USD\""},
        {{"--company", "X", "report", "--currency", "EUR"}, "EUR doar cu --json"},
        {{"--company", "X", "import"}, "import cere FISIER"},
        {{"--company", "X", "import", "a.csv", "b.csv"}, "import nu primeste argumentul \"b.csv\""},
        {{"set"}, "set cere NUME=VALOARE"},
        {{"words", "12", "--rate", "1,5"},
         "valoare nepermisa pentru --rate: \"1,5\" (se scrie un numar cu cifre si cel mult un "
         "\".\" zecimal, fara \",\", spatii sau exponent: 12.5)"},
    };
    // Every case must fail with no arguments at all and with exactly its expected text.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto outcome = parse(c.args);
        EXPECT_FALSE(outcome.arguments.has_value());
        EXPECT_EQ(outcome.problem, c.problem);
    }
}

TEST(CommandLineTest, OptionsStandAnywhereAndKeepTheirValues) {
    // Options stand before, between and after the command words. "--type=Factura storno" keeps its
    // space, and "-A" after "--series" is that option's value rather than an option.
    const auto pdf = parse({"doc", "--type=Factura storno", "pdf", "--company", "Demo", "--series",
                            "-A", "--number", "1", "--home", "/h"});
    ASSERT_TRUE(pdf.arguments) << pdf.problem;
    EXPECT_EQ(pdf.arguments->words(), (std::vector<std::string>{"doc", "pdf"}));
    EXPECT_EQ(pdf.arguments->text("--type"), "Factura storno");
    EXPECT_EQ(pdf.arguments->text("--series"), "-A");
    EXPECT_EQ(pdf.arguments->company, "Demo");
    EXPECT_EQ(pdf.arguments->home, "/h");
    EXPECT_FALSE(pdf.arguments->value("--out"));
    // The variant without a chooser reports an empty one.
    EXPECT_EQ(pdf.arguments->declaration().chooser(), "");

    const auto all = parse({"--company", "Demo", "doc", "pdf", "--out-dir", "d", "--all"});
    ASSERT_TRUE(all.arguments) << all.problem;
    EXPECT_EQ(all.arguments->declaration().chooser(), "--all");
    EXPECT_TRUE(all.arguments->has("--all"));

    const auto restore = parse({"--company", "Demo", "--password-stdin", "doc", "restore", "--type",
                                "F", "--series", "A", "--number", "2"});
    ASSERT_TRUE(restore.arguments) << restore.problem;
    EXPECT_EQ(restore.arguments->words()[1], "restore");
    EXPECT_TRUE(restore.arguments->passwordStdin);
    EXPECT_FALSE(restore.arguments->has("--yes"));

    // A file name and an amount that look like options are words.
    const auto import =
        parse({"--company", "Demo", "import", "-", "--map", "Nume=A", "--map=CUI=2"});
    ASSERT_TRUE(import.arguments) << import.problem;
    EXPECT_EQ(import.arguments->arguments(), (std::vector<std::string>{"-"}));
    // Both forms of a repeated option, "--map Nume=A" and "--map=CUI=2", are kept in the order
    // given; only the first "=" separates the name.
    EXPECT_EQ(import.arguments->values("--map"), (std::vector<std::string>{"Nume=A", "CUI=2"}));
    // A leading minus does not make "-12.50" an option; it stays an argument.
    const auto words = parse({"words", "-12.50"});
    ASSERT_TRUE(words.arguments) << words.problem;
    EXPECT_EQ(words.arguments->arguments(), (std::vector<std::string>{"-12.50"}));

    // A repeated argument accepts three values.
    const auto set = parse({"set", "A=1", "B=2", "C=3"});
    ASSERT_TRUE(set.arguments) << set.problem;
    EXPECT_EQ(set.arguments->arguments().size(), 3u);
}

TEST(CommandLineTest, AnOptionalValueIsTakenOnlyWhenOneFollows) {
    struct Case {
        std::vector<std::string> args;
        std::string csv;
    };
    // --csv takes the next word as its value unless that word begins with "--". A lone "-" still
    // counts as a value.
    for (const Case& c : std::vector<Case>{
             {{"report", "--csv"}, ""},
             {{"report", "--csv", "out.csv"}, "out.csv"},
             {{"report", "--csv", "-"}, "-"},
             {{"report", "--csv", "--from", "01.01.2024", "--to", "02.01.2024"}, ""}}) {
        // "report" is a company command, so each case needs --company first.
        std::vector<std::string> args{"--company", "Demo"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto outcome = parse(args);
        ASSERT_TRUE(outcome.arguments) << outcome.problem;
        EXPECT_EQ(outcome.arguments->value("--csv"), c.csv);
    }
}

TEST(CommandLineTest, AskingForAnOptionTheCommandHasNotIsAMistakeOfTheProgram) {
    const auto outcome = parse({"--company", "Demo", "doc", "pdf", "--all", "--out-dir", "d"});
    ASSERT_TRUE(outcome.arguments) << outcome.problem;
    // has, value and text throw logic_error for a name outside the chosen variant, even "--out",
    // which the sibling variant declares.
    EXPECT_THROW((void)outcome.arguments->has("--out"), std::logic_error);
    EXPECT_THROW((void)outcome.arguments->value("--serie"), std::logic_error);
    EXPECT_THROW((void)outcome.arguments->text("--out-dri"), std::logic_error);
}

TEST(CommandLineTest, HelpAndVersionWinOverMistakesAndKeepTheWords) {
    // --help is honoured even after an unknown option, and the command words read so far are kept
    // for the usage.
    const auto help = parse({"doc", "pdf", "--bogus", "--help"});
    EXPECT_TRUE(help.help);
    EXPECT_EQ(help.words, (std::vector<std::string>{"doc", "pdf"}));
    EXPECT_TRUE(parse({"-h"}).help);
    EXPECT_TRUE(parse({"--version"}).version);
    // The usage shown with a mistake is of every word typed, also after the mistake.
    EXPECT_EQ(parse({"--bogus", "doc", "pdf"}).words, (std::vector<std::string>{"doc", "pdf"}));
}

TEST(CommandUsageTest, ALineShowsWhatIsRequiredBareAndTheRestInBrackets) {
    const auto& commands = fixture();
    // The index follows the order in which declarations() adds commands: 1 is doc pdf, 2 its --all
    // variant, 4 report, 5 import and 6 set. At the default width the first synopsis wraps with a
    // four-space indent.
    EXPECT_EQ(CommandUsage::synopsis(commands[1], 0),
              "quorint-cli [--home DOSAR] --company CUI|Demo doc pdf --type TIP --series SERIE "
              "--number NR\n"
              "    [--out FISIER]");
    EXPECT_EQ(CommandUsage::synopsis(commands[2], 0),
              "quorint-cli [--home DOSAR] --company CUI|Demo doc pdf --all --out-dir DOSAR");
    // A width of 200 keeps report on one line. The paired options share one bracket, and the
    // exclusive ones appear as "--csv [FISIER] | --json".
    EXPECT_EQ(CommandUsage::synopsis(commands[4], 0, 200),
              "quorint-cli [--home DOSAR] --company CUI|Demo report [--from DATA --to DATA] "
              "[--csv [FISIER] | --json] [--currency RON|EUR]");
    EXPECT_EQ(CommandUsage::synopsis(commands[5], 0),
              "quorint-cli [--home DOSAR] --company CUI|Demo import FISIER [--map A=B]...");
    EXPECT_EQ(CommandUsage::synopsis(commands[6], 0),
              "quorint-cli [--home DOSAR] set NUME=VALOARE...");
}

TEST(CommandUsageTest, TheUsageOfAMistakeIsOfTheCommandsTheWordsBegin) {
    const CommandUsage usage(fixture());
    // brief starts with "Utilizare: " and aligns continuation lines under the command. Words after
    // a known command, such as "x.json", do not change which command is shown.
    EXPECT_EQ(usage.brief({"doc", "cancel", "x.json"}),
              "Utilizare: quorint-cli [--home DOSAR] --company CUI|Demo doc cancel|restore --type "
              "TIP\n"
              "               --series SERIE --number NR [--yes]\n");
    // Both doc pdf variants are listed, the second on its own line aligned under the first, and
    // "doc cancel" is not listed.
    const std::string both = usage.brief({"doc", "pdf"});
    EXPECT_NE(both.find("doc pdf --type TIP"), std::string::npos) << both;
    EXPECT_NE(both.find("\n           quorint-cli [--home DOSAR] --company CUI|Demo doc pdf --all"),
              std::string::npos)
        << both;
    EXPECT_EQ(both.find("cancel"), std::string::npos) << both;
    // Unknown words or no words at all give an empty brief.
    EXPECT_EQ(usage.brief({"frobnicate"}), "");
    EXPECT_EQ(usage.brief({}), "");

    // of shows the command's help text and its options and arguments, each indented by two spaces,
    // and leaves other commands out.
    const std::string help = usage.of({"import"});
    EXPECT_NE(help.find("importa"), std::string::npos) << help;
    EXPECT_NE(help.find("  --map A=B  potrivire\n"), std::string::npos) << help;
    EXPECT_NE(help.find("  FISIER  fisierul\n"), std::string::npos) << help;
    EXPECT_EQ(help.find("companies"), std::string::npos) << help;
    // An unknown command gets the full listing.
    EXPECT_EQ(usage.of({"frobnicate"}), usage.all());
}

}  // namespace
}  // namespace quorint::test
