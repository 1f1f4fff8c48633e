#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CompanyDatabase.h"
#include "FixedClock.h"
#include "InvoiceEditor.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "core/collections/CollectionRow.h"
#include "core/collections/CollectionStore.h"
#include "core/collections/IncasareModel.h"
#include "core/collections/ReceiptSeries.h"
#include "core/collections/RestDePlata.h"
#include "core/collections/SelIncasareModel.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/foundation/storage/Transaction.h"
#include "core/text/Amount.h"
#include "core/text/AmountText.h"

namespace quorint::test {
namespace {

// How much each of the simultaneous writers saves: by default 300 invoices and 100 collections,
// a few seconds on the test server; the variables below set other counts.
struct Load {
    int invoices = 0;
    int collections = 0;
};

int countFrom(const char* variable, int fallback) {
    const char* text = std::getenv(variable);
    if (text == nullptr) return fallback;
    int value = 0;
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error != std::errc() || end != view.data() + view.size() || value < 1) {
        ADD_FAILURE() << variable << " is not a count: \"" << text << "\"";
        return fallback;
    }
    return value;
}

Load loadFromEnvironment() {
    return {countFrom("QUORINT_SERVER_WRITERS_INVOICES", 300),
            countFrom("QUORINT_SERVER_WRITERS_COLLECTIONS", 100)};
}

constexpr int kWriters = 3;

// How a writer process ends when it stops by itself.
enum Exit : int {
    kDone = 0,
    kInvoiceRefused = 2,
    kCollectionRefused = 3,
    kThrew = 4,
    kPipeFailed = 5,
};

std::string clientOf(int writer) { return "Client " + std::to_string(writer) + " SRL"; }

// One user at one installation: the invoice editor and the collection windows over a
// connection of its own, saving as fast as the server lets it.
class Writer {
  public:
    Writer(Database& db, const std::filesystem::path& settings, int writer, bool listsRun)
        : db_(db),
          listsRun_(listsRun),
          settings_(settings),
          writer_(writer),
          random_(static_cast<unsigned>(writer) * 7919u + 11u),
          editor_(db, clock_, prompter_) {
        editor_.openInvoice(clientOf(writer));
        editor_.addThreeLines();
    }

    // The next number as the editor proposes it, then "Inregistrare": the save draws the number
    // again under the writers' lock, so a number another user took meanwhile is not taken twice.
    bool registerInvoice() {
        prompter_.clear();
        prompter_.answerYes();
        editor_.series.Incrementeaza_txtNrDocument("Factura");
        editor_.parties.client().setName(clientOf(writer_));
        return editor_.registration.cmdInregistrare_Click().done || complain("invoice");
    }

    // A receipt paying a cent of one or two invoices of `client`, or of the writer's own client
    // when `client` has no invoice yet: through the collection windows when the server runs
    // their list, else through the store and the rest update the windows' save makes.
    bool collect(int client) {
        return listsRun_ ? collectInWindows(client) : collectInStore(client);
    }

    // Whether the server has the functions the lists call.
    static bool listsRunOn(Database& db) {
        return Rows::select(db,
                            "SELECT count(*) FROM pg_proc WHERE lower(proname) IN "
                            "('qxsearchfold', 'qxnumberkey', 'qxdatekey', 'qxamountkey', "
                            "'qxamountsum')")
                   .at(0)
                   .at(0) == "5";
    }

  private:
    bool collectInWindows(int client) {
        prompter_.clear();
        SelIncasareModel invoices(db_, prompter_, clock_, settings_, {});
        invoices.Form_Load();
        const int index = clientIndex(invoices, clientOf(client));
        invoices.cboClientNume_Click(index > 0 ? index : clientIndex(invoices, clientOf(writer_)));
        const std::size_t listed = invoices.rowCount();
        if (invoices.clientIndex() <= 0 || listed == 0) return complain("invoice list");
        for (int n = 0; n < 2; ++n) {
            const std::size_t row =
                std::uniform_int_distribution<std::size_t>(0, listed - 1)(random_);
            if (invoices.row(row).ticked) continue;
            invoices.tick(row, true);
            invoices.txtValDeIncasat_Change("0.01");
        }
        if (!invoices.cmdIncasare_Click()) return complain("collection");
        IncasareModel collection(db_, prompter_, clock_, invoices);
        collection.Form_Load();
        collection.cboTipDocumentIncasare_Click("Chitanta");
        return collection.cmdIncaseaza_Click() || complain("receipt");
    }

    bool collectInStore(int client) {
        // The client's invoices as its list offers them, read before the save as the list is.
        std::vector<std::int64_t> listed = invoicesOf(clientOf(client));
        if (listed.empty()) listed = invoicesOf(clientOf(writer_));
        if (listed.empty()) return complain("invoice list");
        std::vector<std::int64_t> paid;
        for (int n = 0; n < 2; ++n) {
            const std::int64_t id =
                listed[std::uniform_int_distribution<std::size_t>(0, listed.size() - 1)(random_)];
            if (std::find(paid.begin(), paid.end(), id) == paid.end()) paid.push_back(id);
        }
        Transaction transaction(db_, Transaction::Mode::Immediate);
        ReceiptSeries series(db_);
        series.fill();
        CollectionRow row{.TipIncasare = "Chitanta",
                          .DataIncasare = "2025-02-14 00:00:00",
                          .SerieChitanta = series.selectedSeries(),
                          .NumarDocument = series.take(),
                          .ClientNume = clientOf(client),
                          .ValoareIncasare = paid.size() == 1 ? "0.01" : "0.02",
                          .Anulat = false,
                          .Moneda = "RON"};
        row.TotalValoare_Ron = row.ValoareIncasare;
        CollectionStore store(db_);
        const std::int64_t id = store.addCollection(row);
        for (const std::int64_t invoice : paid) store.addAllocation({invoice, id, "0.01", false});
        RestDePlata::recalculateInvoices(db_, paid);
        transaction.commit();
        return true;
    }

    std::vector<std::int64_t> invoicesOf(const std::string& client) {
        auto query = db_.prepare(
            "SELECT ID FROM tblDocumente WHERE TipDocument = 'Factura' AND ClientNume = ?");
        query.bindAll(client);
        std::vector<std::int64_t> ids;
        while (query.step()) ids.push_back(query.integer(0));
        return ids;
    }

    static int clientIndex(const SelIncasareModel& invoices, const std::string& name) {
        const auto& clients = invoices.clients();
        for (std::size_t i = 1; i < clients.size(); ++i) {
            if (clients[i] == name) return static_cast<int>(i);
        }
        return 0;
    }

    bool complain(const char* what) {
        std::fprintf(stderr, "writer %d: the %s was refused", writer_, what);
        for (const std::string& message : prompter_.messages()) {
            std::fprintf(stderr, " | %s", message.c_str());
        }
        std::fprintf(stderr, "\n");
        return false;
    }

    Database& db_;
    bool listsRun_;
    std::filesystem::path settings_;
    int writer_;
    std::mt19937 random_;
    FixedClock clock_{2025, 2, 14, 9, 0, 0};
    ScriptedPrompter prompter_{[](const std::string&) {}};
    InvoiceEditor editor_;
};

class ServerWritersTest : public CompanyDatabase {
  protected:
    ServerWritersTest() {
        InvoiceEditor::defineRates(*db_);
        DocumentSeriesStore series(*db_);
        series.add({.FurnizorTipDocument = "Factura",
                    .FurnizorSerieDocument = "A",
                    .FurnizorPrimulNrDocument = 1,
                    .FurnizorNrCurentDocument = 1,
                    .FurnizorSerieActiva = "activ"});
        series.add({.FurnizorTipDocument = "Chitanta",
                    .FurnizorSerieDocument = "CH",
                    .FurnizorNrCurentDocument = 1,
                    .FurnizorSerieActiva = "activ"});
        listsRun_ = db_->engine() == Database::Engine::File || Writer::listsRunOn(*db_);
    }

    void SetUp() override {
        CompanyDatabase::SetUp();
        if (IsSkipped()) return;
        if (!listsRun_) {
            std::printf(
                "collections through CollectionStore and RestDePlata: the server has "
                "no list functions yet\n");
        }
    }

    // The child's own connection: the parent's stays untouched, the child leaving by _exit.
    [[noreturn]] void runWriter(int writer, int go, const Load& load) {
        int code = kDone;
        try {
            Database db = connectAgain();
            Writer user(db, dir_.path() / "RO1.ini", writer, listsRun_);
            char byte = 0;
            if (read(go, &byte, 1) != 0) code = kPipeFailed;
            int collected = 0;
            for (int i = 0; code == kDone && i < load.invoices; ++i) {
                if (!user.registerInvoice()) code = kInvoiceRefused;
                // Collections spread among the invoices, every second one on another writer's
                // client, so two users pay the same invoices at once.
                while (code == kDone && collected < (i + 1) * load.collections / load.invoices) {
                    const int client = collected % 2 == 0 ? writer : writer % kWriters + 1;
                    if (!user.collect(client)) code = kCollectionRefused;
                    ++collected;
                }
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "writer %d threw: %s\n", writer, e.what());
            code = kThrew;
        }
        _exit(code);
    }

    // Saves invoices and collections until killed; one byte to `ready` after its first save.
    [[noreturn]] void saveUntilKilled(int writer, int ready) {
        int code = kDone;
        try {
            Database db = connectAgain();
            Writer user(db, dir_.path() / "RO1.ini", writer, listsRun_);
            for (bool first = true;; first = false) {
                if (!user.registerInvoice()) {
                    code = kInvoiceRefused;
                    break;
                }
                if (first) {
                    const char byte = 1;
                    if (write(ready, &byte, 1) != 1) {
                        code = kPipeFailed;
                        break;
                    }
                }
                if (!user.collect(writer)) {
                    code = kCollectionRefused;
                    break;
                }
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "writer %d threw: %s\n", writer, e.what());
            code = kThrew;
        }
        _exit(code);
    }

    std::vector<long long> numbers(const std::string& sql) {
        std::vector<long long> found;
        for (const Rows::Row& row : rows(sql)) found.push_back(std::stoll(row.at(0).value_or("")));
        std::sort(found.begin(), found.end());
        return found;
    }

    static std::vector<long long> oneTo(std::size_t count) {
        std::vector<long long> expected(count);
        std::iota(expected.begin(), expected.end(), 1);
        return expected;
    }

    // What every save must leave whatever ran beside it or died in its middle.
    void expectBooksHold(const std::string& at) {
        const auto invoices = numbers(
            "SELECT NumarDocument FROM tblDocumente WHERE TipDocument = 'Factura' AND "
            "SerieDocument = 'A'");
        EXPECT_EQ(invoices, oneTo(invoices.size()))
            << at << ": invoice numbers with a gap or twice";
        const auto receipts = numbers(
            "SELECT NumarDocument FROM tblIncasari WHERE TipIncasare = 'Chitanta' AND "
            "SerieChitanta = 'CH'");
        EXPECT_EQ(receipts, oneTo(receipts.size()))
            << at << ": receipt numbers with a gap or twice";
        EXPECT_EQ(rows("SELECT d.ID, count(p.ID) FROM tblDocumente d LEFT JOIN tblProduse p ON "
                       "p.TipDocument = d.TipDocument AND p.SerieDocument = d.SerieDocument AND "
                       "p.NumarDocument = d.NumarDocument GROUP BY d.ID HAVING count(p.ID) <> 3"),
                  std::vector<Rows::Row>{})
            << at << ": a document without its three lines";
        EXPECT_EQ(rows("SELECT c.ID FROM tblIncasari c WHERE NOT EXISTS (SELECT 1 FROM "
                       "tblIncasaridefalcate a WHERE a.IDIncasare = CAST(c.ID AS TEXT))"),
                  std::vector<Rows::Row>{})
            << at << ": a collection without its shares";
        // Summed here exactly, apart from the program: each rest is the total less the standing
        // shares.
        std::map<std::string, Amount> expected;
        for (const Rows::Row& row : rows("SELECT ID, TotalValoareValuta_Ron FROM tblDocumente")) {
            expected[*row.at(0)] = AmountText::read(row.at(1).value_or(""));
        }
        for (const Rows::Row& row :
             rows("SELECT IDFactura, ValoareIncasare FROM tblIncasaridefalcate WHERE Anulat = 0")) {
            expected[*row.at(0)] -= AmountText::read(row.at(1).value_or(""));
        }
        int wrong = 0;
        for (const Rows::Row& row : rows("SELECT ID, RestDePlata FROM tblDocumente")) {
            const Amount stored = AmountText::read(row.at(1).value_or(""));
            if (stored != expected[*row.at(0)] && ++wrong <= 5) {
                ADD_FAILURE() << at << ": invoice " << *row.at(0) << " keeps "
                              << AmountText::plain(stored) << " to pay, its shares leave "
                              << AmountText::plain(expected[*row.at(0)]);
            }
        }
        EXPECT_EQ(wrong, 0) << at << ": rests that are not the total less the shares";
    }

    bool listsRun_ = false;

    std::size_t count(const std::string& table) {
        return static_cast<std::size_t>(
            std::stoll(rows("SELECT count(*) FROM " + table).at(0).at(0).value_or("")));
    }
};

// Three users save invoices and collections into one company at once, each over its own
// connection, then a fourth is killed again and again in the middle of its saves. The server's
// run is the one that matters: several people writing to one company is what it is for.
TEST_P(ServerWritersTest, SimultaneousAndKilledWritersLeaveTheBooksWhole) {
    const Load load = loadFromEnvironment();
    int goEnds[2];
    ASSERT_EQ(pipe(goEnds), 0);
    std::vector<pid_t> writers;
    for (int writer = 1; writer <= kWriters; ++writer) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(goEnds[1]);
            runWriter(writer, goEnds[0], load);
        }
        writers.push_back(child);
    }
    close(goEnds[0]);
    // Every writer starts at the same moment, when the pipe closes.
    close(goEnds[1]);
    for (const pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kDone)
            << "writer " << writer << " ended with " << status;
    }
    ASSERT_EQ(count("tblDocumente"), static_cast<std::size_t>(kWriters * load.invoices));
    ASSERT_EQ(count("tblIncasari"), static_cast<std::size_t>(kWriters * load.collections));
    expectBooksHold("three writers at once");

    std::mt19937 random(2025);
    constexpr int kWriter = kWriters + 1;
    for (int kill = 0; kill < 8; ++kill) {
        int readyEnds[2];
        ASSERT_EQ(pipe(readyEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(readyEnds[0]);
            saveUntilKilled(kWriter, readyEnds[1]);
        }
        close(readyEnds[1]);
        char byte = 0;
        // A writer killed before held the lock: its save could not start until the server let
        // the lock go with the dead session.
        ASSERT_EQ(read(readyEnds[0], &byte, 1), 1) << "the writer never saved after kill " << kill;
        close(readyEnds[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 200'000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        expectBooksHold("after kill " + std::to_string(kill));
        if (HasFailure()) return;
    }

    const std::size_t before = count("tblDocumente");
    Writer user(*db_, dir_.path() / "RO1.ini", kWriter, listsRun_);
    ASSERT_TRUE(user.registerInvoice());
    EXPECT_EQ(rows("SELECT max(CAST(NumarDocument AS INTEGER)) FROM tblDocumente"),
              (std::vector<Rows::Row>{{std::to_string(before + 1)}}))
        << "a number taken by a killed save stayed taken";
}

// On a file the same writers share the file's lock, as installations sharing a folder do.
QUORINT_ON_BOTH_ENGINES(ServerWritersTest);

}  // namespace
}  // namespace quorint::test
