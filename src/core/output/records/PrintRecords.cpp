#include "core/output/records/PrintRecords.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <utility>

#include "core/configuration/SetariStore.h"
#include "core/documents/ReversalLinkStore.h"
#include "core/text/AmountText.h"

namespace quorint {

namespace {

using Columns = DocumentStore::Columns;
using TextMember = std::string DocumentRecord::*;
using FlagMember = bool DocumentRecord::*;

constexpr std::array<std::pair<std::string_view, TextMember>, 46> kTextColumns{{
    {"TipDocument", &DocumentRecord::TipDocument},
    {"SerieDocument", &DocumentRecord::SerieDocument},
    {"NumarDocument", &DocumentRecord::NumarDocument},
    {"DataDocument", &DocumentRecord::DataDocument},
    {"ScadentaDocument", &DocumentRecord::ScadentaDocument},
    {"CotaTVA", &DocumentRecord::CotaTVA},
    {"AvizNr", &DocumentRecord::AvizNr},
    {"FurnizorNume", &DocumentRecord::FurnizorNume},
    {"FurnizorSediu", &DocumentRecord::FurnizorSediu},
    {"FurnizorJudet", &DocumentRecord::FurnizorJudet},
    {"FurnizorCodFiscal", &DocumentRecord::FurnizorCodFiscal},
    {"FurnizorNrRegCom", &DocumentRecord::FurnizorNrRegCom},
    {"FurnizorIban", &DocumentRecord::FurnizorIban},
    {"FurnizorBanca", &DocumentRecord::FurnizorBanca},
    {"FurnizorCapitalSoc", &DocumentRecord::FurnizorCapitalSoc},
    {"FurnizorTelefon", &DocumentRecord::FurnizorTelefon},
    {"FurnizorEmail", &DocumentRecord::FurnizorEmail},
    {"FurnizorWeb", &DocumentRecord::FurnizorWeb},
    {"FurnizorPunctLucru", &DocumentRecord::FurnizorPunctLucru},
    {"ClientNume", &DocumentRecord::ClientNume},
    {"ClientSediu", &DocumentRecord::ClientSediu},
    {"ClientJudet", &DocumentRecord::ClientJudet},
    {"ClientCodFiscal", &DocumentRecord::ClientCodFiscal},
    {"ClientNrRegCom", &DocumentRecord::ClientNrRegCom},
    {"ClientIban", &DocumentRecord::ClientIban},
    {"ClientBanca", &DocumentRecord::ClientBanca},
    {"ClientTelefon", &DocumentRecord::ClientTelefon},
    {"ClientEmail", &DocumentRecord::ClientEmail},
    {"ClientObservatii", &DocumentRecord::ClientObservatii},
    {"EmitentNume", &DocumentRecord::EmitentNume},
    {"EmitentCNP", &DocumentRecord::EmitentCNP},
    {"DelegatNume", &DocumentRecord::DelegatNume},
    {"DelegatCI", &DocumentRecord::DelegatCI},
    {"DelegatAuto", &DocumentRecord::DelegatAuto},
    {"Moneda", &DocumentRecord::Moneda},
    {"CursValutar", &DocumentRecord::CursValutar},
    {"TotalValoareValuta_Ron", &DocumentRecord::TotalValoareValuta_Ron},
    {"ProdusTotalValoare", &DocumentRecord::ProdusTotalValoare},
    {"ProdusTotalTVA", &DocumentRecord::ProdusTotalTVA},
    {"ProdusTotalGENERAL", &DocumentRecord::ProdusTotalGENERAL},
    {"RestDePlata", &DocumentRecord::RestDePlata},
    {"Observatii", &DocumentRecord::Observatii},
    {"FTLIDataAvans", &DocumentRecord::FTLIDataAvans},
    {"FTLIDataLivrare", &DocumentRecord::FTLIDataLivrare},
    {"FTLIAvansBazaIncasat", &DocumentRecord::FTLIAvansBazaIncasat},
    {"FTLIAvansTvaIncasat", &DocumentRecord::FTLIAvansTvaIncasat},
}};

constexpr std::array<std::pair<std::string_view, FlagMember>, 6> kFlagColumns{{
    {"FurnizorPlatitorTVA", &DocumentRecord::FurnizorPlatitorTVA},
    {"ClientAfisazaObservatii", &DocumentRecord::ClientAfisazaObservatii},
    {"Anulat", &DocumentRecord::Anulat},
    {"FacturaCuTvaLaIncasare", &DocumentRecord::FacturaCuTvaLaIncasare},
    {"FTLIcheckDataAvans", &DocumentRecord::FTLIcheckDataAvans},
    {"FTLIcheckDataLivrare", &DocumentRecord::FTLIcheckDataLivrare},
}};

constexpr std::array<std::pair<std::string_view, std::string ClientRow::*>, 9> kClientColumns{{
    {"ClientNume", &ClientRow::ClientNume},
    {"ClientSediu", &ClientRow::ClientSediu},
    {"ClientJudet", &ClientRow::ClientJudet},
    {"ClientCodFiscal", &ClientRow::ClientCodFiscal},
    {"ClientNrRegCom", &ClientRow::ClientNrRegCom},
    {"ClientIban", &ClientRow::ClientIban},
    {"ClientBanca", &ClientRow::ClientBanca},
    {"ClientTelefon", &ClientRow::ClientTelefon},
    {"ClientEmail", &ClientRow::ClientEmail},
}};

// A column's text; NULL and a missing column read as empty.
std::string valueOf(const Columns& columns, std::string_view name) {
    for (const DocumentStore::Column& column : columns) {
        if (column.name == name) return column.value.value_or(std::string());
    }
    return {};
}

// Yes/no columns hold -1 for yes and 0 for no; NULL is no.
bool flagOf(const Columns& columns, std::string_view name) {
    const std::string value = valueOf(columns, name);
    return !value.empty() && !AmountText::read(value).isZero();
}

// This build stores dates as "YYYY-MM-DD HH:MM:SS"; documents print them as the program has
// always shown dates, dd.MM.yyyy, with the time only when there is one. Any other text
// prints as stored.
std::string shownDate(const std::string& stored) {
    const auto digits = [&stored](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i) {
            if (stored[i] < '0' || stored[i] > '9') return false;
        }
        return true;
    };
    if (stored.size() < 10 || !digits(0, 4) || stored[4] != '-' || !digits(5, 2) ||
        stored[7] != '-' || !digits(8, 2)) {
        return stored;
    }
    std::string shown = stored.substr(8, 2) + "." + stored.substr(5, 2) + "." + stored.substr(0, 4);
    const std::string time = stored.size() > 11 ? stored.substr(11) : std::string();
    if (stored.size() == 10 || time == "00:00:00") return shown;
    if (stored[10] != ' ') return stored;
    return shown + " " + time;
}

// A stored rate is a number ("19") or a rate item ("19% - Normala"); patterns apply to
// numbers only, other texts print as they are.
std::string formattedText(const std::string& text, const std::string& pattern) {
    std::size_t digits = 0;
    std::size_t points = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.') {
            ++points;
        } else if (!(c == '-' && i == 0)) {
            return text;
        }
    }
    if (digits == 0 || points > 1) return text;
    return PrintRecords::formatted(AmountText::read(text), pattern);
}

}  // namespace

std::string PrintRecords::formatted(const Amount& value, const std::string& pattern) {
    return pattern.empty() ? AmountText::plain(value) : AmountText::format(value, pattern);
}

PrintRecords::PrintRecords(Database& db) : db_(db), documents_(db) {}

std::optional<PrintRecords::Document> PrintRecords::document(std::int64_t id) {
    const auto stored = documents_.find(id);
    if (!stored) return std::nullopt;
    return fill(*stored);
}

std::optional<PrintRecords::Document> PrintRecords::document(const DocumentStore::Key& key) {
    const auto stored = documents_.find(key);
    if (!stored) return std::nullopt;
    return fill(*stored);
}

PrintRecords::Document PrintRecords::fill(const DocumentStore::Stored& stored) {
    Document document;
    DocumentRecord& record = document.record;
    for (const auto& [name, member] : kTextColumns) record.*member = valueOf(stored.document, name);
    for (const auto& [name, member] : kFlagColumns) record.*member = flagOf(stored.document, name);
    if (record.Moneda == "RON") record.Moneda = "Lei";
    for (std::string* date : {&record.DataDocument, &record.ScadentaDocument, &record.FTLIDataAvans,
                              &record.FTLIDataLivrare}) {
        *date = shownDate(*date);
    }
    const std::string id = valueOf(stored.document, "ID");
    std::int64_t documentId = 0;
    std::from_chars(id.data(), id.data() + id.size(), documentId);
    if (const auto linked = ReversalLinkStore(db_).invoiceOf(documentId)) {
        if (const auto invoice = documents_.find(*linked)) {
            record.reversedInvoice = DocumentRecord::ReversedInvoice{
                valueOf(invoice->document, "SerieDocument"),
                valueOf(invoice->document, "NumarDocument"),
                shownDate(valueOf(invoice->document, "DataDocument"))};
        }
    }

    const SetariRow settings = SetariStore(db_).load();
    const std::string& values = settings.FormatareZecimale_Valori;
    int number = 0;
    for (const Columns& columns : stored.lines) {
        const Amount quantity = AmountText::read(valueOf(columns, "ProdusCantitate"));
        const Amount value = AmountText::read(valueOf(columns, "ProdusValoareFaraTVA"));
        const Amount vat = AmountText::read(valueOf(columns, "ProdusValoareTVA"));
        // A rate is stored as a number or as a rate item ("19% - Normala"), read by its
        // leading number either way.
        const Amount rate = AmountText::read(valueOf(columns, "ProdusCotaTVA"));
        auto total = std::find_if(document.vatByRate.begin(), document.vatByRate.end(),
                                  [&rate](const RateTotal& each) { return each.rate == rate; });
        if (total == document.vatByRate.end()) {
            document.vatByRate.push_back({rate, Amount(0), Amount(0)});
            total = document.vatByRate.end() - 1;
        }
        total->base += value;
        total->vat += vat;
        PrintLine line;
        line.number = ++number;
        line.ProdusDenumire = valueOf(columns, "ProdusDenumire");
        line.ProdusUM = valueOf(columns, "ProdusUM");
        line.cantitate = formatted(quantity, settings.FormatareZecimale_Cantitate);
        if (!quantity.isZero()) line.pretUnitar = formatted(value / quantity, values);
        line.valoare = formatted(value, values);
        line.valoareTVA = formatted(vat, values);
        line.cotaTVA = formattedText(valueOf(columns, "ProdusCotaTVA"), values);
        document.lines.push_back(std::move(line));
    }
    std::sort(document.vatByRate.begin(), document.vatByRate.end(),
              [](const RateTotal& a, const RateTotal& b) { return a.rate > b.rate; });
    return document;
}

ClientRow PrintRecords::client(std::string_view name) {
    ClientRow snapshot;
    for (const Columns& columns : documents_.clientColumnsOf(name)) {
        for (const auto& [column, member] : kClientColumns) {
            if (std::string value = valueOf(columns, column); !value.empty()) {
                snapshot.*member = std::move(value);
            }
        }
    }
    return snapshot;
}

}  // namespace quorint
