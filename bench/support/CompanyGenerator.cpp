#include "CompanyGenerator.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"

namespace quorint::bench {

namespace {

constexpr const char* kSeries = "FCT";
constexpr const char* kReceiptSeries = "CHT";
constexpr const char* kVatItem = "19% - Normala";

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
    const int span = 10 * 12 * 28;
    const int offset =
        static_cast<int>(static_cast<std::int64_t>(index) * span / std::max(count, 1));
    return {2015 + offset / (12 * 28), 1 + offset / 28 % 12, 1 + offset % 28};
}

std::string storedDate(Day d) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d 00:00:00", d.year, d.month, d.day);
    return text;
}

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

CompanyGenerator::CompanyGenerator(Options options) : options_(options) {
    if (options_.clients < 1 || options_.products < 1 || options_.invoices < 0 ||
        options_.linesPerInvoice < 1 || options_.collections < 0) {
        throw std::invalid_argument("Generator sizes must be positive");
    }
}

CompanyGenerator::Summary CompanyGenerator::generate(const std::filesystem::path& file,
                                                     const std::string& password) const {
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
            Line line{uniform(1, options_.products), uniform(1, 20), uniform(100, 50000), 0, 0};
            line.valueCents = line.quantity * line.priceCents;
            line.vatCents = (line.valueCents * 19 + 50) / 100;
            invoice.valueCents += line.valueCents;
            invoice.vatCents += line.vatCents;
            lines.push_back(line);
        }
        invoice.restCents = invoice.valueCents + invoice.vatCents;
    }

    std::vector<int> open(invoices.size());
    for (std::size_t i = 0; i < open.size(); ++i) open[i] = static_cast<int>(i);
    std::vector<CollectionPlan> collections;
    collections.reserve(static_cast<std::size_t>(options_.collections));
    for (int c = 0; c < options_.collections && !open.empty(); ++c) {
        CollectionPlan collection;
        collection.cancelled = uniform(1, 100) <= 3;
        const int wanted = uniform(1, 100) <= 75 ? 1 : uniform(2, 3);
        std::vector<int> chosen;
        for (int k = 0; k < wanted && !open.empty(); ++k) {
            const auto position =
                static_cast<std::size_t>(uniform(0, static_cast<int>(open.size()) - 1));
            const int invoice = open[position];
            if (std::find(chosen.begin(), chosen.end(), invoice) != chosen.end()) continue;
            chosen.push_back(invoice);
            InvoicePlan& plan = invoices[static_cast<std::size_t>(invoice)];
            const bool partial = uniform(1, 100) <= 30 && plan.restCents > 1;
            const std::int64_t cents = partial ? plan.restCents / 2 : plan.restCents;
            collection.allocations.push_back({invoice, cents});
            collection.dateFactura += kSeries + std::to_string(invoice + 1) + " / " +
                                      shownDate(dayOf(invoice, options_.invoices)) +
                                      (partial ? "(partial), " : ", ");
            summary.partialPayments += partial ? 1 : 0;
            if (!collection.cancelled) {
                plan.restCents -= cents;
                if (plan.restCents == 0) {
                    open[position] = open.back();
                    open.pop_back();
                }
            }
        }
        summary.severalInvoiceCollections += collection.allocations.size() > 1 ? 1 : 0;
        collections.push_back(std::move(collection));
    }

    CompanySchema::Creaza_Baza_Date_Firma(file, password, "Bench Company SRL", "RO99887766",
                                          {"relay.example.com", "noreply@example.com", "xx"});
    Database db = Database::open(file, password);
    Transaction transaction(db);

    db.execute(
        "INSERT INTO tblSeriiDocumenteFurnizor (FurnizorTipDocument, FurnizorSerieDocument, "
        "FurnizorPrimulNrDocument, FurnizorNrCurentDocument, FurnizorSerieActiva) "
        "VALUES ('Factura', ?, 1, ?, 'activ'), ('Chitanta', ?, 1, ?, 'activ')",
        kSeries, options_.invoices + 1, kReceiptSeries, options_.collections + 1);

    auto client = db.prepare(
        "INSERT INTO tblDateClienti (ID, ClientNume, ClientSediu, ClientJudet, ClientCodFiscal, "
        "ClientNrRegCom, ClientIban, ClientBanca, ClientTelefon, ClientEmail) "
        "VALUES (?, ?, ?, 'Bucuresti', ?, ?, ?, 'Banca Transilvania', ?, ?)");
    auto clientName = [](int id) { return "Client " + std::to_string(id) + " SRL"; };
    for (int id = 1; id <= options_.clients; ++id) {
        const std::string n = std::to_string(id);
        client
            .bindAll(id, clientName(id), "Str. Exemplu nr. " + n, "RO" + n, "J40/" + n + "/2010",
                     "RO49BTRL" + n + "00000000", "07" + n, "client" + n + "@example.ro")
            .run();
    }

    auto product = db.prepare(
        "INSERT INTO tblNomenclator (DenumireProdus, UM, PretUnitar, PretUnitarIncExcTVA, "
        "CotaTVA, Moneda) VALUES (?, 'buc', ?, 0, ?, 'RON')");
    for (int id = 1; id <= options_.products; ++id) {
        product.bindAll("Produs " + std::to_string(id), money(100 + id % 50000), kVatItem).run();
    }

    auto document = db.prepare(
        "INSERT INTO tblDocumente (TipDocument, DataDocument, SerieDocument, NumarDocument, "
        "ScadentaDocument, CotaTVA, FurnizorNume, FurnizorCodFiscal, FurnizorPlatitorTVA, "
        "ClientID, ClientNume, ClientCodFiscal, Moneda, TotalValoareValuta_Ron, CursValutar, "
        "ProdusTotalValoare, ProdusTotalTVA, ProdusTotalGENERAL, RestDePlata, Anulat) "
        "VALUES ('Factura', ?, ?, ?, ?, ?, 'Bench Company SRL', 'RO99887766', -1, ?, ?, ?, "
        "'RON', ?, '1', ?, ?, ?, ?, ?)");
    auto line = db.prepare(
        "INSERT INTO tblProduse (TipDocument, SerieDocument, NumarDocument, ProdusDenumire, "
        "ProdusUM, ProdusCantitate, ProdusPretUnitar, ProdusPretUnitarIncExcTVA, "
        "ProdusValoareFaraTVA, ProdusValoareTVA, ProdusCotaTVA) "
        "VALUES ('Factura', ?, ?, ?, 'buc', ?, ?, 0, ?, ?, ?)");
    std::vector<std::int64_t> invoiceIds;
    invoiceIds.reserve(invoices.size());
    for (std::size_t i = 0; i < invoices.size(); ++i) {
        const InvoicePlan& plan = invoices[i];
        const std::string number = std::to_string(i + 1);
        const Day day = dayOf(static_cast<int>(i), options_.invoices);
        const std::string total = money(plan.valueCents + plan.vatCents);
        document
            .bindAll(storedDate(day), kSeries, number, storedDate(day), kVatItem, plan.client,
                     clientName(plan.client), "RO" + std::to_string(plan.client), total,
                     money(plan.valueCents), money(plan.vatCents), total, money(plan.restCents),
                     plan.cancelled ? -1 : 0)
            .run();
        invoiceIds.push_back(db.lastInsertRowId());
        for (int l = 0; l < options_.linesPerInvoice; ++l) {
            const Line& item = lines[i * static_cast<std::size_t>(options_.linesPerInvoice) +
                                     static_cast<std::size_t>(l)];
            line.bindAll(kSeries, number, "Produs " + std::to_string(item.product),
                         std::to_string(item.quantity), money(item.priceCents),
                         money(item.valueCents), money(item.vatCents), kVatItem)
                .run();
            ++summary.lines;
        }
    }
    summary.invoices = static_cast<int>(invoices.size());

    auto collection = db.prepare(
        "INSERT INTO tblIncasari (TipIncasare, DataIncasare, SerieChitanta, NumarDocument, "
        "Date_Factura, RestDePlata, FurnizorNume, FurnizorCodFiscal, ClientID, ClientNume, "
        "ClientCodFiscal, ValoareIncasare, Anulat, Moneda, CursValutar, TotalValoare_Ron) "
        "VALUES ('Chitanta', ?, ?, ?, ?, ?, 'Bench Company SRL', 'RO99887766', ?, ?, ?, ?, ?, "
        "'RON', '1', ?)");
    auto allocation = db.prepare(
        "INSERT INTO tblIncasaridefalcate (IDFactura, IDIncasare, ValoareIncasare, Anulat) "
        "VALUES (?, ?, ?, ?)");
    for (std::size_t c = 0; c < collections.size(); ++c) {
        const CollectionPlan& plan = collections[c];
        std::int64_t cents = 0;
        for (const Allocation& a : plan.allocations) cents += a.cents;
        const InvoicePlan& first = invoices[static_cast<std::size_t>(plan.allocations[0].invoice)];
        const Day day = dayOf(plan.allocations[0].invoice, options_.invoices);
        collection
            .bindAll(storedDate(day), kReceiptSeries, std::to_string(c + 1), plan.dateFactura,
                     "0.00", first.client, clientName(first.client),
                     "RO" + std::to_string(first.client), money(cents), plan.cancelled ? -1 : 0,
                     money(cents))
            .run();
        const std::string collectionId = std::to_string(db.lastInsertRowId());
        for (const Allocation& a : plan.allocations) {
            allocation
                .bindAll(std::to_string(invoiceIds[static_cast<std::size_t>(a.invoice)]),
                         collectionId, money(a.cents), plan.cancelled ? -1 : 0)
                .run();
            ++summary.allocations;
        }
    }
    summary.collections = static_cast<int>(collections.size());
    transaction.commit();
    return summary;
}

}  // namespace quorint::bench
