#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../documents/currency/ScriptedRateSource.h"
#include "FixedClock.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/documents/currency/CurrencyModel.h"
#include "core/documents/currency/ExchangeRates.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/documents/recurring/FacturiRecurenteModel.h"
#include "core/documents/recurring/RecurringRun.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

// Monthly on the 1st from January 2023: on 15 January 2025 twenty-five occurrences are due.
constexpr int kDue = 25;

std::vector<Rows::Row> select(Database& db, const std::string& sql) {
    return Rows::select(db, sql);
}

// A company with invoice FCT 1 of two lines and a template made from it.
void makeCompany(const std::filesystem::path& file) {
    CompanySchema::Creaza_Baza_Date_Firma(file, "pw", "Firma SRL", "RO1", {});
    Database db = Database::open(file, "pw");
    VatRateStore(db).replaceAll(
        {VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"}});
    DocumentSeriesStore(db).add({.FurnizorTipDocument = "Factura",
                                 .FurnizorSerieDocument = "FCT",
                                 .FurnizorSerieActiva = "activ"});
    const FixedClock clock{2023, 1, 1, 9, 0, 0};
    ScriptedPrompter prompter;
    DocumentEditor editor(db, clock, prompter);
    editor.Populeaza_Furnizor();
    editor.open(DocumentEditor::EntryPoint::Mnu_factura);
    editor.parties().client().setName("Agro Nord SRL");
    for (const char* name : {"Mentenanta", "Gazduire"}) {
        editor.setProdus(name);
        editor.lines().setCantitate("1");
        editor.lines().setPretUM("100");
        editor.lines().selectCotaTVA(std::size_t{0});
        ASSERT_TRUE(editor.lines().Adauga().done);
    }
    prompter.answerYes();
    ASSERT_TRUE(editor.cmdInregistrare_Click().done);
    FacturiRecurenteModel model(db, prompter, clock);
    model.Deschide();
    model.fields().SerieFactura = "FCT";
    model.fields().NumarFactura = "1";
    model.fields().ZiuaLunii = "1";
    ASSERT_TRUE(model.Adauga());
}

// One installation started on 15 January 2025, issuing what is due, as fast as it can.
[[noreturn]] void issueDue(const std::filesystem::path& file) {
    Database db = Database::open(file, "pw");
    const FixedClock clock{2025, 1, 15, 9, 0, 0};
    ScriptedPrompter prompter([](const std::string&) {});
    prompter.answerYes();
    ScriptedRateSource source;
    ExchangeRates rates(source);
    CurrencyModel currency(
        rates, file.parent_path() / "RO1.ini", [] { return RateOptions{}; }, prompter);
    RecurringRun run(db, clock, prompter, currency, [](const DocumentStore::Key&) { return true; });
    _exit(run.Emite() ? 0 : 2);
}

// What must hold after anything: every recurring invoice has its record and its two lines, the
// records are the first occurrences in order without a gap, and the mark is the last of them.
void consistent(const std::filesystem::path& file, const std::string& at) {
    Database db = Database::open(file, "pw");
    ASSERT_EQ(select(db, "PRAGMA integrity_check"), (std::vector<Rows::Row>{{"ok"}})) << at;
    EXPECT_EQ(select(db,
                     "SELECT NumarDocument FROM tblDocumente d WHERE NumarDocument <> '1' AND NOT "
                     "EXISTS (SELECT 1 FROM qxFacturaRecurentaEmisa e WHERE e.DocumentID = d.ID)"),
              std::vector<Rows::Row>{})
        << at << ": an invoice without its record";
    EXPECT_EQ(select(db,
                     "SELECT d.NumarDocument FROM tblDocumente d LEFT JOIN tblProduse p ON "
                     "p.SerieDocument = d.SerieDocument AND p.NumarDocument = d.NumarDocument "
                     "GROUP BY d.ID HAVING count(p.ID) <> 2"),
              std::vector<Rows::Row>{})
        << at << ": an invoice without its lines";
    const auto records =
        select(db,
               "SELECT e.DataScadenta, d.NumarDocument FROM qxFacturaRecurentaEmisa e "
               "JOIN tblDocumente d ON d.ID = e.DocumentID ORDER BY e.DataScadenta");
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int month = static_cast<int>(i) % 12 + 1;
        const std::string expected = std::to_string(2023 + static_cast<int>(i) / 12) +
                                     (month < 10 ? "-0" : "-") + std::to_string(month) + "-01";
        EXPECT_EQ(records[i][0], expected) << at;
    }
    const auto mark = select(db, "SELECT EmisPanaLa FROM qxFacturaRecurenta");
    EXPECT_EQ(mark[0][0], records.empty() ? std::string() : *records.back()[0]) << at;
    EXPECT_EQ(select(db, "SELECT count(DISTINCT NumarDocument) - count(*) FROM tblDocumente"),
              (std::vector<Rows::Row>{{"0"}}))
        << at << ": a number issued twice";
}

int issuedCount(const std::filesystem::path& file) {
    Database db = Database::open(file, "pw");
    return std::stoi(*select(db, "SELECT count(*) FROM qxFacturaRecurentaEmisa")[0][0]);
}

// The power goes again and again while the missed occurrences are issued; each start goes on
// where the last one was cut, and in the end every occurrence is issued exactly once.
TEST(RecurringRunFaultTest, CutsLeaveEveryOccurrenceIssuedOnce) {
    TempDir dir;
    const auto file = dir.path() / "RO1.db";
    makeCompany(file);
    std::mt19937 random(2025);
    int cutMidway = 0;
    for (int start = 0; start < 200 && issuedCount(file) < kDue; ++start) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) issueDue(file);
        // The cut comes later at each start, so a slow build (the sanitizers') also gets
        // past opening the company and every run ends, cut or whole.
        const auto window = 120'000u + 40'000u * static_cast<unsigned>(start);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % window));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) {
            ++cutMidway;
        } else {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "the run failed by itself at start " << start;
        }
        consistent(file, "after start " + std::to_string(start));
    }
    EXPECT_GT(cutMidway, 0);
    EXPECT_EQ(issuedCount(file), kDue);
    Database db = Database::open(file, "pw");
    EXPECT_EQ(select(db, "SELECT count(*), max(CAST(NumarDocument AS INTEGER)) FROM tblDocumente"),
              (std::vector<Rows::Row>{{"26", "26"}}));
}

// Two installations start at once on the same file: between them every occurrence is issued,
// none twice.
TEST(RecurringRunFaultTest, TwoInstallationsAtOnceIssueEachOccurrenceOnce) {
    TempDir dir;
    const auto file = dir.path() / "RO1.db";
    makeCompany(file);
    std::vector<pid_t> children;
    for (int n = 0; n < 2; ++n) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) issueDue(file);
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    consistent(file, "after both");
    EXPECT_EQ(issuedCount(file), kDue);
}

}  // namespace
}  // namespace quorint::test
