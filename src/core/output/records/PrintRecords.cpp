/*
 * Builds the data a printed document shows. Both document overloads load a stored document through
 * DocumentStore and hand it to fill. fill copies the row's texts, amounts and flags into a
 * DocumentRecord through the member-pointer tables below, rewrites dates and the RON code for
 * print, and adds the reversed invoice found through ReversalLinkStore. It then walks the stored
 * lines in order, writing their numbers with the company's patterns from SetariStore and summing
 * them per VAT rate into vatByRate. client rebuilds a client row from the client columns of that
 * client's documents.
 */
#include "core/output/records/PrintRecords.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "core/configuration/SetariStore.h"
#include "core/documents/ReversalLinkStore.h"
#include "core/text/AmountText.h"

namespace quorint {

namespace {

using TextMember = std::string DocumentRecord::*;

// Texts a printed document shows as they are stored.
constexpr auto kTextColumns = std::to_array<std::pair<std::string DocumentRow::*, TextMember>>({
    {&DocumentRow::TipDocument, &DocumentRecord::TipDocument},
    {&DocumentRow::SerieDocument, &DocumentRecord::SerieDocument},
    {&DocumentRow::NumarDocument, &DocumentRecord::NumarDocument},
    {&DocumentRow::CotaTVA, &DocumentRecord::CotaTVA},
    {&DocumentRow::AvizNr, &DocumentRecord::AvizNr},
    {&DocumentRow::FurnizorNume, &DocumentRecord::FurnizorNume},
    {&DocumentRow::FurnizorSediu, &DocumentRecord::FurnizorSediu},
    {&DocumentRow::FurnizorJudet, &DocumentRecord::FurnizorJudet},
    {&DocumentRow::FurnizorCodFiscal, &DocumentRecord::FurnizorCodFiscal},
    {&DocumentRow::FurnizorNrRegCom, &DocumentRecord::FurnizorNrRegCom},
    {&DocumentRow::FurnizorIban, &DocumentRecord::FurnizorIban},
    {&DocumentRow::FurnizorBanca, &DocumentRecord::FurnizorBanca},
    {&DocumentRow::FurnizorCapitalSoc, &DocumentRecord::FurnizorCapitalSoc},
    {&DocumentRow::FurnizorTelefon, &DocumentRecord::FurnizorTelefon},
    {&DocumentRow::FurnizorEmail, &DocumentRecord::FurnizorEmail},
    {&DocumentRow::FurnizorWeb, &DocumentRecord::FurnizorWeb},
    {&DocumentRow::FurnizorPunctLucru, &DocumentRecord::FurnizorPunctLucru},
    {&DocumentRow::ClientNume, &DocumentRecord::ClientNume},
    {&DocumentRow::ClientSediu, &DocumentRecord::ClientSediu},
    {&DocumentRow::ClientJudet, &DocumentRecord::ClientJudet},
    {&DocumentRow::ClientCodFiscal, &DocumentRecord::ClientCodFiscal},
    {&DocumentRow::ClientNrRegCom, &DocumentRecord::ClientNrRegCom},
    {&DocumentRow::ClientIban, &DocumentRecord::ClientIban},
    {&DocumentRow::ClientBanca, &DocumentRecord::ClientBanca},
    {&DocumentRow::ClientTelefon, &DocumentRecord::ClientTelefon},
    {&DocumentRow::ClientEmail, &DocumentRecord::ClientEmail},
    {&DocumentRow::ClientObservatii, &DocumentRecord::ClientObservatii},
    {&DocumentRow::EmitentNume, &DocumentRecord::EmitentNume},
    {&DocumentRow::EmitentCNP, &DocumentRecord::EmitentCNP},
    {&DocumentRow::DelegatNume, &DocumentRecord::DelegatNume},
    {&DocumentRow::DelegatCI, &DocumentRecord::DelegatCI},
    {&DocumentRow::DelegatAuto, &DocumentRecord::DelegatAuto},
    {&DocumentRow::Moneda, &DocumentRecord::Moneda},
    {&DocumentRow::Observatii, &DocumentRecord::Observatii},
});

// Amounts a printed document computes with and writes with the company's pattern.
constexpr auto kAmountColumns =
    std::to_array<std::pair<ColumnAmount DocumentRow::*, Amount DocumentRecord::*>>({
        {&DocumentRow::TotalValoareValuta_Ron, &DocumentRecord::TotalValoareValuta_Ron},
        {&DocumentRow::ProdusTotalValoare, &DocumentRecord::ProdusTotalValoare},
        {&DocumentRow::ProdusTotalTVA, &DocumentRecord::ProdusTotalTVA},
        {&DocumentRow::ProdusTotalGENERAL, &DocumentRecord::ProdusTotalGENERAL},
        {&DocumentRow::RestDePlata, &DocumentRecord::RestDePlata},
    });

// Yes/no columns hold -1 for yes and 0 for no; NULL is no.
constexpr auto kFlagColumns =
    std::to_array<std::pair<std::optional<bool> DocumentRow::*, bool DocumentRecord::*>>({
        {&DocumentRow::FurnizorPlatitorTVA, &DocumentRecord::FurnizorPlatitorTVA},
        {&DocumentRow::ClientAfisazaObservatii, &DocumentRecord::ClientAfisazaObservatii},
        {&DocumentRow::Anulat, &DocumentRecord::Anulat},
        {&DocumentRow::FacturaCuTvaLaIncasare, &DocumentRecord::FacturaCuTvaLaIncasare},
        {&DocumentRow::FTLIcheckDataAvans, &DocumentRecord::FTLIcheckDataAvans},
        {&DocumentRow::FTLIcheckDataLivrare, &DocumentRecord::FTLIcheckDataLivrare},
    });

// Pairs each client column of a document's client copy with its member in a collection row, for
// client(); the remark and its flag have no pair, so they are never copied.
constexpr auto kClientColumns =
    std::to_array<std::pair<std::string DocumentStore::ClientCopy::*, std::string ClientRow::*>>({
        {&DocumentStore::ClientCopy::ClientNume, &ClientRow::ClientNume},
        {&DocumentStore::ClientCopy::ClientSediu, &ClientRow::ClientSediu},
        {&DocumentStore::ClientCopy::ClientJudet, &ClientRow::ClientJudet},
        {&DocumentStore::ClientCopy::ClientCodFiscal, &ClientRow::ClientCodFiscal},
        {&DocumentStore::ClientCopy::ClientNrRegCom, &ClientRow::ClientNrRegCom},
        {&DocumentStore::ClientCopy::ClientIban, &ClientRow::ClientIban},
        {&DocumentStore::ClientCopy::ClientBanca, &ClientRow::ClientBanca},
        {&DocumentStore::ClientCopy::ClientTelefon, &ClientRow::ClientTelefon},
        {&DocumentStore::ClientCopy::ClientEmail, &ClientRow::ClientEmail},
    });

// This build stores dates as "YYYY-MM-DD HH:MM:SS"; documents print them as the program has
// always shown dates, dd.MM.yyyy, with the time only when there is one. Any other text
// prints as stored.
std::string shownDate(const std::string& stored) {
    // True when every character from `from` for `count` characters is a decimal digit; callers
    // check the length first, so it never reads past the text.
    const auto digits = [&stored](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i) {
            if (stored[i] < '0' || stored[i] > '9') return false;
        }
        return true;
    };
    // The size test comes first in the chain, so the digit and dash tests only run on texts of at
    // least 10 characters; anything not shaped YYYY-MM-DD returns unchanged.
    if (stored.size() < 10 || !digits(0, 4) || stored[4] != '-' || !digits(5, 2) ||
        stored[7] != '-' || !digits(8, 2)) {
        return stored;
    }
    // Day from positions 8 and 9, month from 5 and 6, year from 0 to 3, joined by points.
    std::string shown = stored.substr(8, 2) + "." + stored.substr(5, 2) + "." + stored.substr(0, 4);
    // The time is everything after position 10, where the separator stands; a text of exactly 11
    // characters has an empty time.
    const std::string time = stored.size() > 11 ? stored.substr(11) : std::string();
    // A date alone, or one at midnight, prints without its time; the midnight test runs before the
    // separator test, so a midnight time is dropped whatever character separates it.
    if (stored.size() == 10 || time == "00:00:00") return shown;
    // A date followed by something other than a space prints as stored rather than half rewritten.
    if (stored[10] != ' ') return stored;
    return shown + " " + time;
}

// A stored rate is a number ("19") or a rate item ("19% - Normala"); patterns apply to
// numbers only, other texts print as they are.
std::string formattedText(const ColumnAmount& rate, const std::string& pattern) {
    const std::string& text = rate.text();
    std::size_t digits = 0;
    std::size_t points = 0;
    // Scans the stored text: digits and points are counted, and a minus is allowed only as the
    // first character.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.') {
            ++points;
        } else if (!(c == '-' && i == 0)) {
            // Any other character, such as the '%' of "19% - Normala", means the text is not a
            // plain number and prints as stored.
            return text;
        }
    }
    // "-" or "." alone has no digit and "1.2.3" has two points, so both print as stored; "19" or
    // "-5.5" goes on to the pattern.
    if (digits == 0 || points > 1) return text;
    return PrintRecords::formatted(rate.amount(), pattern);
}

}  // namespace

// An empty pattern takes the plain writing instead of formatting with an empty pattern.
std::string PrintRecords::formatted(const Amount& value, const std::string& pattern) {
    return pattern.empty() ? AmountText::plain(value) : AmountText::format(value, pattern);
}

// documents_ shares the same database; db_ is kept for the stores fill creates on each call
// (ReversalLinkStore, SetariStore).
PrintRecords::PrintRecords(Database& db) : db_(db), documents_(db) {}

// The two overloads differ only in how DocumentStore finds the row: a miss gives an empty result,
// a hit goes through fill.
std::optional<PrintRecords::Document> PrintRecords::document(std::int64_t id) {
    const auto stored = documents_.document(id);
    if (!stored) return std::nullopt;
    return fill(*stored);
}

std::optional<PrintRecords::Document> PrintRecords::document(const DocumentStore::Key& key) {
    const auto stored = documents_.document(key);
    if (!stored) return std::nullopt;
    return fill(*stored);
}

PrintRecords::Document PrintRecords::fill(const StoredDocument& stored) {
    Document document;
    DocumentRecord& record = document.record;
    const DocumentRow& row = stored.row;
    // Each pair copies one column into its member, so printing another text column means adding a
    // pair to the table, not a line here.
    for (const auto& [column, member] : kTextColumns) record.*member = row.*column;
    for (const auto& [column, member] : kAmountColumns) record.*member = (row.*column).amount();
    // The rate keeps its ColumnAmount, with its stored text, rather than only its amount.
    record.CursValutar = row.CursValutar;
    // A NULL flag becomes false.
    for (const auto& [column, member] : kFlagColumns)
        record.*member = (row.*column).value_or(false);
    // Only the exact code "RON" is renamed; every other code stays as stored.
    if (record.Moneda == "RON") record.Moneda = "Lei";
    // The dates are not in the text table; they go through shownDate here instead.
    record.DataDocument = shownDate(row.DataDocument.text());
    record.ScadentaDocument = shownDate(row.ScadentaDocument.text());
    // The optional dates and advance amounts are set only when the row holds them; otherwise the
    // record keeps its empty text or default amount.
    if (row.FTLIDataAvans) record.FTLIDataAvans = shownDate(row.FTLIDataAvans->text());
    if (row.FTLIDataLivrare) record.FTLIDataLivrare = shownDate(row.FTLIDataLivrare->text());
    if (row.FTLIAvansBazaIncasat) record.FTLIAvansBazaIncasat = row.FTLIAvansBazaIncasat->amount();
    if (row.FTLIAvansTvaIncasat) record.FTLIAvansTvaIncasat = row.FTLIAvansTvaIncasat->amount();
    // The link is looked up by the stored document's ID. reversedInvoice is filled only when there
    // is a link and the linked document still loads.
    if (const auto linked = ReversalLinkStore(db_).invoiceOf(stored.ID)) {
        if (const auto invoice = documents_.document(*linked)) {
            record.reversedInvoice = DocumentRecord::ReversedInvoice{
                invoice->row.SerieDocument, invoice->row.NumarDocument,
                shownDate(invoice->row.DataDocument.text())};
        }
    }

    // Settings load once per document, not once per line. The value pattern serves unit prices,
    // values, VAT and rates; the quantity pattern serves quantities only.
    const SetariRow settings = SetariStore(db_).load();
    const std::string& values = settings.FormatareZecimale_Valori;
    // Lines are numbered from 1 in the order the store returns them.
    int number = 0;
    for (const DocumentLineRow& entry : stored.lines) {
        const Amount& quantity = entry.ProdusCantitate.amount();
        const Amount& value = entry.ProdusValoareFaraTVA.amount();
        const Amount& vat = entry.ProdusValoareTVA.amount();
        // A rate is stored as a number or as a rate item ("19% - Normala"), read by its
        // leading number either way.
        const Amount& rate = entry.ProdusCotaTVA.amount();
        // A linear search for this rate's total. A rate not seen yet gets a zero entry, and total
        // is set again to end() - 1 because push_back can move the vector's elements. Example:
        // lines at 19, 9 and 19 give two entries, with 19 summing two lines.
        auto total = std::find_if(document.vatByRate.begin(), document.vatByRate.end(),
                                  [&rate](const RateTotal& each) { return each.rate == rate; });
        if (total == document.vatByRate.end()) {
            document.vatByRate.push_back({rate, Amount(0), Amount(0)});
            total = document.vatByRate.end() - 1;
        }
        // The base sums the line values without VAT.
        total->base += value;
        total->vat += vat;
        PrintLine line;
        line.number = ++number;
        line.ProdusDenumire = entry.ProdusDenumire;
        line.ProdusUM = entry.ProdusUM;
        line.cantitate = formatted(quantity, settings.FormatareZecimale_Cantitate);
        // The zero test keeps the division from running on a zero quantity. Example: a value of
        // 100 over a quantity of 4 gives 25, written with the value pattern.
        if (!quantity.isZero()) line.pretUnitar = formatted(value / quantity, values);
        line.valoare = formatted(value, values);
        line.valoareTVA = formatted(vat, values);
        // The rate goes through formattedText with the column itself, so a rate item keeps its
        // stored text while a plain number gets the value pattern.
        line.cotaTVA = formattedText(entry.ProdusCotaTVA, values);
        document.lines.push_back(std::move(line));
    }
    // Sorted only after all the lines are summed, highest rate first. Each rate has exactly one
    // entry, since the search above merges equal rates; the example's entries end up as 19, then
    // 9.
    std::sort(document.vatByRate.begin(), document.vatByRate.end(),
              [](const RateTotal& a, const RateTotal& b) { return a.rate > b.rate; });
    return document;
}

// Copies are taken in the order clientColumnsOf returns them. A non-empty column overwrites what
// an earlier copy gave, and an empty one never does, so each field holds its last filled value in
// that order.
ClientRow PrintRecords::client(std::string_view name) {
    ClientRow snapshot;
    for (const DocumentStore::ClientCopy& copy : documents_.clientColumnsOf(name)) {
        for (const auto& [column, member] : kClientColumns) {
            if (!(copy.*column).empty()) snapshot.*member = copy.*column;
        }
    }
    // With no documents for that name, every column of the new row stays at its default.
    return snapshot;
}

}  // namespace quorint
