/*
 * Fills a new company database with a reproducible set of clients, products, invoices, lines and
 * collections from a seeded generator. fill() first plans everything in memory: invoices with
 * their lines and totals, then collections that pay open invoices and lower their rests. Only then
 * does it write series, clients, products, invoices with the rests left over, and collections with
 * their allocation rows, all in one transaction. The two generate() overloads differ only in how
 * the empty company is laid out, in a new file or on an opened server database, and both return
 * fill()'s counts.
 */
#include "CompanyGenerator.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/collections/CollectionStore.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/documents/DocumentStore.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/RestWatch.h"
#include "core/foundation/storage/Transaction.h"
#include "core/nomenclators/ClientStore.h"
#include "core/nomenclators/ProductStore.h"

namespace quorint::bench {

namespace {

constexpr const char* kCompanyName = "Bench Company SRL";
constexpr const char* kCompanyCui = "RO99887766";
constexpr const char* kSeries = "FCT";
constexpr const char* kReceiptSeries = "CHT";
constexpr const char* kVatItem = "19% - Normala";

// Cents to a two-decimal string: 3702 gives 37.02 and 5 gives 0.05.
std::string money(std::int64_t cents) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(cents / 100),
                  static_cast<long long>(cents % 100));
    return text;
}

struct Day {
    int year;
    int month;
    int day;
};

// Documents spread over ten years, 28 days a month so every date is valid.
Day dayOf(int index, int count) {
    // Ten years of twelve 28-day months, 3,360 days in all.
    const int span = 10 * 12 * 28;
    // Indices spread evenly over the span, computed in 64 bits so index * span cannot overflow;
    // max guards against a zero count.
    const int offset =
        static_cast<int>(static_cast<std::int64_t>(index) * span / std::max(count, 1));
    // For index 500 of 1,000 the offset is 1,680: five years past the first, first month, first
    // day.
    return {2015 + offset / (12 * 28), 1 + offset / 28 % 12, 1 + offset % 28};
}

std::string storedDate(Day d) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d 00:00:00", d.year, d.month, d.day);
    return text;
}

// Day first, with dots, the form used in a collection's list of invoices.
std::string shownDate(Day d) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
    return text;
}

struct Line {
    int product;
    int quantity;
    std::int64_t priceCents;
    std::int64_t valueCents;
    std::int64_t vatCents;
};

struct InvoicePlan {
    int client;
    bool cancelled;
    std::int64_t valueCents = 0;
    std::int64_t vatCents = 0;
    // Starts at the invoice total and drops with each collection that is not cancelled.
    std::int64_t restCents = 0;
};

struct Allocation {
    int invoice;
    std::int64_t cents;
};

struct CollectionPlan {
    std::vector<Allocation> allocations;
    std::string dateFactura;
    bool cancelled;
};

}  // namespace

// Invoices and collections may be zero; clients, products and lines per invoice need at least one,
// since the planning draws from 1 up to each.
CompanyGenerator::CompanyGenerator(Options options) : options_(options) {
    if (options_.clients < 1 || options_.products < 1 || options_.invoices < 0 ||
        options_.linesPerInvoice < 1 || options_.collections < 0) {
        throw std::invalid_argument("Generator sizes must be positive");
    }
}

CompanyGenerator::Summary CompanyGenerator::generate(const std::filesystem::path& file,
                                                     const std::string& password) const {
    CompanySchema::Creaza_Baza_Date_Firma(file, password, kCompanyName, kCompanyCui,
                                          {"relay.example.com", "noreply@example.com", "xx"});
    Database db = Database::open(file, password);
    return fill(db);
}

CompanyGenerator::Summary CompanyGenerator::generate(Database& db) const {
    CompanySchema::layOutOnServer(db, kCompanyName, kCompanyCui,
                                  {"relay.example.com", "noreply@example.com", "xx"});
    return fill(db);
}

CompanyGenerator::Summary CompanyGenerator::fill(Database& db) const {
    // One seed yields the same company every time, given the same options.
    std::mt19937 random(options_.seed);
    auto uniform = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    Summary summary;

    // Invoices and their lines, then the collections that pay them, so that every invoice is
    // written once with the rest its collections leave.
    std::vector<InvoicePlan> invoices(static_cast<std::size_t>(options_.invoices));
    std::vector<Line> lines;
    lines.reserve(static_cast<std::size_t>(options_.invoices) *
                  static_cast<std::size_t>(options_.linesPerInvoice));
    for (auto& invoice : invoices) {
        invoice.client = uniform(1, options_.clients);
        invoice.cancelled = uniform(1, 100) <= 2;
        for (int l = 0; l < options_.linesPerInvoice; ++l) {
            // Product 1 to products, quantity 1 to 20, price 1.00 to 500.00.
            Line line{uniform(1, options_.products), uniform(1, 20), uniform(100, 50000), 0, 0};
            line.valueCents = line.quantity * line.priceCents;
            // VAT at 19% rounded half up: a value of 3702 cents gives (70338 + 50) / 100 = 703
            // cents.
            line.vatCents = (line.valueCents * 19 + 50) / 100;
            invoice.valueCents += line.valueCents;
            invoice.vatCents += line.vatCents;
            lines.push_back(line);
        }
        // The rest starts at the full total, which is at least 1.19, so every invoice starts open.
        invoice.restCents = invoice.valueCents + invoice.vatCents;
    }

    // Holds the indices of invoices still owing something; an invoice leaves it when a kept
    // collection brings its rest to zero.
    std::vector<int> open(invoices.size());
    for (std::size_t i = 0; i < open.size(); ++i) open[i] = static_cast<int>(i);
    std::vector<CollectionPlan> collections;
    collections.reserve(static_cast<std::size_t>(options_.collections));
    for (int c = 0; c < options_.collections && !open.empty(); ++c) {
        CollectionPlan collection;
        collection.cancelled = uniform(1, 100) <= 3;
        // Three in four collections pay one invoice, the rest two or three.
        const int wanted = uniform(1, 100) <= 75 ? 1 : uniform(2, 3);
        std::vector<int> chosen;
        for (int k = 0; k < wanted && !open.empty(); ++k) {
            const auto position =
                static_cast<std::size_t>(uniform(0, static_cast<int>(open.size()) - 1));
            const int invoice = open[position];
            // A repeat draw is skipped rather than redrawn, so a collection may pay fewer invoices
            // than wanted. The first draw is always kept, so allocations is never empty, which the
            // writing below relies on.
            if (std::find(chosen.begin(), chosen.end(), invoice) != chosen.end()) continue;
            chosen.push_back(invoice);
            InvoicePlan& plan = invoices[static_cast<std::size_t>(invoice)];
            // A partial payment is half the rest, rounded down; a rest of one cent is always paid
            // whole, so halving never yields a zero payment.
            const bool partial = uniform(1, 100) <= 30 && plan.restCents > 1;
            const std::int64_t cents = partial ? plan.restCents / 2 : plan.restCents;
            collection.allocations.push_back({invoice, cents});
            // Builds the invoice list text, such as FCT12 / dd.mm.yyyy(partial), with a comma and
            // space after every entry, the last included.
            collection.dateFactura += kSeries + std::to_string(invoice + 1) + " / " +
                                      shownDate(dayOf(invoice, options_.invoices)) +
                                      (partial ? "(partial), " : ", ");
            // Partial payments are counted even in cancelled collections.
            summary.partialPayments += partial ? 1 : 0;
            // A cancelled collection keeps its allocations but leaves the rest and the open list
            // untouched.
            if (!collection.cancelled) {
                plan.restCents -= cents;
                if (plan.restCents == 0) {
                    // Swap-remove: the last open index takes this slot, so the order of open
                    // changes.
                    open[position] = open.back();
                    open.pop_back();
                }
            }
        }
        summary.severalInvoiceCollections += collection.allocations.size() > 1 ? 1 : 0;
        collections.push_back(std::move(collection));
    }

    // Every rest is written as the planned collections leave it, so the company opens without
    // a recomputation, as one the program kept does.
    RestWatch::trustOwnWrites(db);
    Transaction transaction(db);

    DocumentSeriesStore series(db);
    series.add({.FurnizorTipDocument = "Factura",
                .FurnizorSerieDocument = kSeries,
                .FurnizorPrimulNrDocument = 1,
                .FurnizorNrCurentDocument = options_.invoices + 1,
                .FurnizorSerieActiva = "activ"});
    series.add({.FurnizorTipDocument = "Chitanta",
                .FurnizorSerieDocument = kReceiptSeries,
                .FurnizorPrimulNrDocument = 1,
                .FurnizorNrCurentDocument = options_.collections + 1,
                .FurnizorSerieActiva = "activ"});

    ClientStore clients(db);
    auto clientName = [](int client) { return "Client " + std::to_string(client) + " SRL"; };
    // Indexed by the plans' client numbers, 1-based.
    std::vector<std::int64_t> clientIds(static_cast<std::size_t>(options_.clients) + 1);
    for (int client = 1; client <= options_.clients; ++client) {
        const std::string n = std::to_string(client);
        clientIds[static_cast<std::size_t>(client)] =
            clients.add({.ClientNume = clientName(client),
                         .ClientSediu = "Str. Exemplu nr. " + n,
                         .ClientJudet = "Bucuresti",
                         .ClientCodFiscal = "RO" + n,
                         .ClientNrRegCom = "J40/" + n + "/2010",
                         .ClientIban = "RO49BTRL" + n + "00000000",
                         .ClientBanca = "Banca Transilvania",
                         .ClientTelefon = "07" + n,
                         .ClientEmail = "client" + n + "@example.ro"});
    }

    ProductStore products(db);
    for (int product = 1; product <= options_.products; ++product) {
        products.add({.DenumireProdus = "Produs " + std::to_string(product),
                      .UM = "buc",
                      .PretUnitar = money(100 + product % 50000),
                      .PretUnitarIncExcTVA = false,
                      .CotaTVA = kVatItem,
                      .Moneda = "RON"});
    }

    DocumentStore documents(db);
    // One row reused for every invoice: the fixed fields are set here and the loop overwrites the
    // others each time.
    DocumentRow document{.TipDocument = "Factura",
                         .SerieDocument = kSeries,
                         .CotaTVA = kVatItem,
                         .FurnizorNume = kCompanyName,
                         .FurnizorCodFiscal = kCompanyCui,
                         .FurnizorPlatitorTVA = true,
                         .Moneda = "RON",
                         .CursValutar = "1"};
    DocumentLineRow line{.TipDocument = "Factura",
                         .SerieDocument = kSeries,
                         .ProdusUM = "buc",
                         .ProdusPretUnitarIncExcTVA = false,
                         .ProdusCotaTVA = kVatItem};
    std::vector<std::int64_t> invoiceIds;
    invoiceIds.reserve(invoices.size());
    for (std::size_t i = 0; i < invoices.size(); ++i) {
        const InvoicePlan& plan = invoices[i];
        const Day day = dayOf(static_cast<int>(i), options_.invoices);
        const std::string total = money(plan.valueCents + plan.vatCents);
        document.DataDocument = storedDate(day);
        document.NumarDocument = std::to_string(i + 1);
        // Due on the day of issue.
        document.ScadentaDocument = document.DataDocument;
        document.ClientID = clientIds[static_cast<std::size_t>(plan.client)];
        document.ClientNume = clientName(plan.client);
        document.ClientCodFiscal = "RO" + std::to_string(plan.client);
        document.TotalValoareValuta_Ron = total;
        document.ProdusTotalValoare = money(plan.valueCents);
        document.ProdusTotalTVA = money(plan.vatCents);
        document.ProdusTotalGENERAL = total;
        // Cancelled invoices keep their planned rest as well, as collections may have been planned
        // against them.
        document.RestDePlata = money(plan.restCents);
        document.Anulat = plan.cancelled;
        // Database ids are kept by plan index, so allocations can point at the written invoices.
        invoiceIds.push_back(documents.addDocument(document));
        line.NumarDocument = document.NumarDocument;
        for (int l = 0; l < options_.linesPerInvoice; ++l) {
            // Lines were stored flat, linesPerInvoice per invoice, in invoice order, so line l of
            // invoice i sits at i * linesPerInvoice + l.
            const Line& item = lines[i * static_cast<std::size_t>(options_.linesPerInvoice) +
                                     static_cast<std::size_t>(l)];
            line.ProdusDenumire = "Produs " + std::to_string(item.product);
            line.ProdusCantitate = std::to_string(item.quantity);
            line.ProdusPretUnitar = money(item.priceCents);
            line.ProdusValoareFaraTVA = money(item.valueCents);
            line.ProdusValoareTVA = money(item.vatCents);
            documents.addLine(line);
            ++summary.lines;
        }
    }
    summary.invoices = static_cast<int>(invoices.size());

    CollectionStore collectionStore(db);
    CollectionRow collection{.TipIncasare = "Chitanta",
                             .SerieChitanta = kReceiptSeries,
                             .RestDePlata = "0.00",
                             .FurnizorNume = kCompanyName,
                             .FurnizorCodFiscal = kCompanyCui,
                             .Moneda = "RON",
                             .CursValutar = "1"};
    for (std::size_t c = 0; c < collections.size(); ++c) {
        const CollectionPlan& plan = collections[c];
        std::int64_t cents = 0;
        for (const Allocation& a : plan.allocations) cents += a.cents;
        // The collection takes its client and date from its first invoice, even when its other
        // invoices belong to other clients.
        const InvoicePlan& first = invoices[static_cast<std::size_t>(plan.allocations[0].invoice)];
        collection.DataIncasare = storedDate(dayOf(plan.allocations[0].invoice, options_.invoices));
        collection.NumarDocument = std::to_string(c + 1);
        collection.Date_Factura = plan.dateFactura;
        collection.ClientID = clientIds[static_cast<std::size_t>(first.client)];
        collection.ClientNume = clientName(first.client);
        collection.ClientCodFiscal = "RO" + std::to_string(first.client);
        // The receipt value is the sum of its allocations.
        collection.ValoareIncasare = money(cents);
        collection.Anulat = plan.cancelled;
        collection.TotalValoare_Ron = collection.ValoareIncasare;
        const std::int64_t collectionId = collectionStore.addCollection(collection);
        for (const Allocation& a : plan.allocations) {
            // Each allocation links the invoice's database id to this collection and is cancelled
            // with it.
            collectionStore.addAllocation(
                {.IDFactura = invoiceIds[static_cast<std::size_t>(a.invoice)],
                 .IDIncasare = collectionId,
                 .ValoareIncasare = money(a.cents),
                 .Anulat = plan.cancelled});
            ++summary.allocations;
        }
    }
    summary.collections = static_cast<int>(collections.size());
    // Called after every rest is written and before the commit.
    RestWatch::markRecomputed(db);
    // Nothing written above is committed until here.
    transaction.commit();
    return summary;
}

}  // namespace quorint::bench
