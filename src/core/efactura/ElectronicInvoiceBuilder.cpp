#include "core/efactura/ElectronicInvoiceBuilder.h"

#include <algorithm>

#include "core/configuration/SupplierStore.h"
#include "core/documents/lines/VatRateItem.h"
#include "core/documents/series/DocumentTypes.h"
#include "core/efactura/UnitCodeStore.h"
#include "core/text/AmountText.h"
#include "core/text/AsciiText.h"

namespace quorint {

namespace {

using Columns = DocumentStore::Columns;

// What the national rules allow, in characters.
constexpr std::size_t kNameLength = 200;
constexpr std::size_t kStreetLength = 150;
constexpr std::size_t kCityLength = 50;
constexpr std::size_t kItemNameLength = 100;

std::string valueOf(const Columns& columns, std::string_view name) {
    return std::string(AsciiText::trimWhitespace(DocumentStore::valueOf(columns, name)));
}

bool flagOf(const Columns& columns, std::string_view name) {
    const std::string value = valueOf(columns, name);
    return !value.empty() && !AmountText::read(value).isZero();
}

// UTF-8 characters, continuation bytes not counted.
std::size_t characters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The bytes of the first `count` characters.
std::size_t bytesOf(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) return i;
    }
    return text.size();
}

// "YYYY-MM-DD" of a stored date ("YYYY-MM-DD HH:MM:SS"); empty when it is not one.
std::string dayOf(const std::string& stored) {
    if (stored.size() < 10) return {};
    for (std::size_t i = 0; i < 10; ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? stored[i] != '-' : (stored[i] < '0' || stored[i] > '9')) return {};
    }
    if (stored.size() > 10 && stored[10] != ' ' && stored[10] != 'T') return {};
    return stored.substr(0, 10);
}

std::string withoutBlanks(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ' && c != '\t') out += c;
    }
    return out;
}

// The fiscal code without an "RO" prefix and blanks.
std::string fiscalDigits(std::string_view code, bool& prefixed) {
    std::string compact = withoutBlanks(code);
    prefixed = compact.size() >= 2 && AsciiText::upper(compact.substr(0, 2)) == "RO";
    if (prefixed) compact.erase(0, 2);
    return compact;
}

struct PartyFields {
    const char* who;
    const char* name;
    const char* address;
    const char* county;
    const char* fiscalCode;
};

constexpr PartyFields kSupplier{"Furnizor", "FurnizorNume", "FurnizorSediu", "FurnizorJudet",
                                "FurnizorCodFiscal"};
constexpr PartyFields kClient{"Client", "ClientNume", "ClientSediu", "ClientJudet",
                              "ClientCodFiscal"};

ElectronicInvoice::Party partyOf(const Columns& document, const PartyFields& fields,
                                 std::vector<std::string>& missing) {
    const std::string who = fields.who;
    ElectronicInvoice::Party party;
    party.name = valueOf(document, fields.name);
    if (party.name.empty()) {
        missing.push_back(who + ": lipseste denumirea (campul Denumire).");
    } else if (characters(party.name) > kNameLength) {
        missing.push_back(who + ": denumirea are mai mult de 200 de caractere (campul Denumire).");
    }
    const std::string address = valueOf(document, fields.address);
    const std::string county = valueOf(document, fields.county);
    party.address = AddressReader::read(address, county);
    if (address.empty()) {
        missing.push_back(who + ": lipseste adresa (campul Sediu).");
    } else if (characters(party.address.street) > kStreetLength) {
        missing.push_back(who + ": adresa are mai mult de 150 de caractere (campul Sediu).");
    }
    if (party.address.county.empty()) {
        missing.push_back(who + ": judetul nu poate fi citit din campul Judet (\"" + county +
                          "\") si nici din campul Sediu; scrieti numele judetului.");
    } else if (party.address.city.empty() && party.address.county == "RO-B") {
        missing.push_back(who +
                          ": sectorul Bucurestiului nu poate fi citit din campul Sediu; scrieti "
                          "de exemplu \"Sector 3\".");
    } else if (party.address.city.empty() && !address.empty()) {
        missing.push_back(who +
                          ": localitatea nu poate fi citita din campul Sediu; scrieti-o "
                          "dupa strada si numar, despartita prin virgula.");
    } else if (characters(party.address.city) > kCityLength) {
        missing.push_back(who + ": localitatea are mai mult de 50 de caractere (campul Sediu).");
    }
    if (valueOf(document, fields.fiscalCode).empty()) {
        missing.push_back(who + ": lipseste codul fiscal (campul Cod fiscal).");
    }
    return party;
}

// The category, rate and exemption of a line's rate item, for a VAT payer.
ElectronicInvoice::Vat vatOf(std::string_view item) {
    const Amount percent = VatRateItem::percent(item);
    if (percent.isPositive()) {
        return {"S", std::stoi(percent.rounded(0).toString()), "", ""};
    }
    const std::size_t dash = item.find("- ");
    std::string name = AsciiText::lower(
        withoutBlanks(dash == std::string_view::npos ? std::string_view() : item.substr(dash + 2)));
    std::erase(name, '.');
    if (name == "sfdd") return {"E", 0, "Scutit fara drept de deducere", ""};
    if (name == "sdd") return {"E", 0, "Scutit cu drept de deducere", ""};
    if (name == "tinversa" || name == "taxareinversa") {
        return {"AE", 0, "Taxare inversa", "VATEX-EU-AE"};
    }
    return {"Z", 0, "", ""};
}

const ElectronicInvoice::Vat kNonPayer{"O", std::nullopt, "Neplatitor de TVA", "VATEX-EU-O"};

}  // namespace

ElectronicInvoiceBuilder::ElectronicInvoiceBuilder(Database& db) : db_(db), documents_(db) {}

ElectronicInvoiceBuilder::Result ElectronicInvoiceBuilder::build(const DocumentStore::Key& key) {
    Result result;
    std::vector<std::string>& missing = result.missing;
    const auto stored = documents_.find(key);
    if (!stored) {
        missing.push_back("Documentul " + key.TipDocument + " " + key.SerieDocument + " " +
                          key.NumarDocument + " nu exista.");
        return result;
    }
    const Columns& document = stored->document;
    const std::string type = valueOf(document, "TipDocument");
    if (!DocumentTypes::isInvoice(type)) {
        missing.push_back("Doar facturile se trimit ca e-Factura, nu si documentele de tip " +
                          type + ".");
        return result;
    }

    ElectronicInvoice invoice;
    invoice.id = valueOf(document, "SerieDocument") + valueOf(document, "NumarDocument");
    if (invoice.id.find_first_of("0123456789") == std::string::npos) {
        missing.push_back("Numarul documentului trebuie sa contina cel putin o cifra.");
    }
    invoice.issueDate = dayOf(valueOf(document, "DataDocument"));
    if (invoice.issueDate.empty()) missing.push_back("Lipseste data documentului.");
    invoice.dueDate = dayOf(valueOf(document, "ScadentaDocument"));
    if (type == DocumentTypes::kFacturaAvans) invoice.notes.push_back("Factura de avans");
    if (type == DocumentTypes::kFacturaStorno) {
        invoice.notes.push_back("Factura storno");
        invoice.invoiceReversed = reversedInvoice(*stored);
        if (invoice.invoiceReversed) {
            invoice.notes.back() += " a facturii " + invoice.invoiceReversed->id;
        }
    }

    const bool payer = flagOf(document, "FurnizorPlatitorTVA");
    invoice.seller = partyOf(document, kSupplier, missing);
    invoice.buyer = partyOf(document, kClient, missing);
    bool prefixed = false;
    const std::string sellerCode = fiscalDigits(valueOf(document, "FurnizorCodFiscal"), prefixed);
    if (payer) {
        if (!sellerCode.empty()) invoice.seller.vatId = "RO" + sellerCode;
        invoice.seller.legalId = valueOf(document, "FurnizorNrRegCom");
    } else {
        invoice.seller.legalId = sellerCode;
    }
    invoice.seller.telephone = valueOf(document, "FurnizorTelefon");
    invoice.seller.email = valueOf(document, "FurnizorEmail");
    const std::string buyerCode = fiscalDigits(valueOf(document, "ClientCodFiscal"), prefixed);
    invoice.buyer.legalId = buyerCode;
    // A non-payer's invoice states no VAT identifier of either party.
    if (payer && prefixed && !buyerCode.empty()) invoice.buyer.vatId = "RO" + buyerCode;
    invoice.buyer.telephone = valueOf(document, "ClientTelefon");
    invoice.buyer.email = valueOf(document, "ClientEmail");

    invoice.currency = valueOf(document, "Moneda");
    if (invoice.currency.empty()) invoice.currency = "RON";
    Amount rate;
    if (invoice.currency != "RON") {
        rate = AmountText::read(valueOf(document, "CursValutar"));
        if (!rate.isPositive()) {
            missing.push_back("Lipseste cursul valutar al documentului (campul Curs).");
        } else {
            invoice.notes.push_back("Curs valutar: 1 " + invoice.currency + " = " +
                                    valueOf(document, "CursValutar") + " RON");
        }
    }

    if (payer && flagOf(document, "FacturaCuTvaLaIncasare")) {
        invoice.vatOnCollection = true;
        invoice.notes.push_back("TVA la incasare");
    }
    if (flagOf(document, "FTLIcheckDataAvans")) {
        invoice.notes.push_back("Avans incasat la " + dayOf(valueOf(document, "FTLIDataAvans")) +
                                ": baza " + valueOf(document, "FTLIAvansBazaIncasat") + ", TVA " +
                                valueOf(document, "FTLIAvansTvaIncasat") + " (cota " +
                                valueOf(document, "FTLICotaTVA") + ")");
    }
    if (flagOf(document, "FTLIcheckDataLivrare")) {
        invoice.deliveryDate = dayOf(valueOf(document, "FTLIDataLivrare"));
    }
    if (const std::string remark = valueOf(document, "Observatii"); !remark.empty()) {
        invoice.notes.push_back(remark.substr(0, bytesOf(remark, 300)));
    }

    invoice.iban = withoutBlanks(valueOf(document, "FurnizorIban"));
    if (invoice.iban.empty()) {
        if (const auto account = SupplierStore(db_).activeAccount()) {
            invoice.iban = withoutBlanks(account->FurnizorIban);
        }
    }

    if (stored->lines.empty()) missing.push_back("Documentul nu are nicio linie.");
    UnitCodeStore units(db_);
    std::size_t number = 0;
    for (const Columns& columns : stored->lines) {
        ++number;
        ElectronicInvoice::Line line;
        const std::string name = valueOf(columns, "ProdusDenumire");
        const std::string where = "Linia " + std::to_string(number) + " (\"" + name + "\")";
        const std::size_t cut = bytesOf(name, kItemNameLength);
        line.name = name.substr(0, cut);
        line.description = name.substr(cut);
        if (name.empty()) missing.push_back(where + ": lipseste denumirea produsului.");
        const std::string unit = valueOf(columns, "ProdusUM");
        if (unit.empty()) {
            missing.push_back(where + ": lipseste unitatea de masura (campul U.M.).");
        } else if (const auto code = units.codeOf(unit)) {
            line.unitCode = *code;
        } else {
            missing.push_back(where + ": unitatea de masura \"" + unit +
                              "\" nu are cod UN/ECE; adaugati-o in lista unitatilor de masura.");
        }
        const Amount quantity = AmountText::read(valueOf(columns, "ProdusCantitate"));
        line.net = AmountText::read(valueOf(columns, "ProdusValoareFaraTVA")).rounded(2);
        if (quantity.isZero()) {
            missing.push_back(where + ": cantitatea este zero (campul Cantitate).");
            continue;
        }
        // The price is never negative: a discount or a reversal line bears the sign in its
        // quantity.
        const Amount magnitude = quantity.isNegative() ? -quantity : quantity;
        line.quantity = line.net.isNegative() ? -magnitude : magnitude;
        if (line.net.isZero()) line.quantity = quantity;
        line.price = (line.net.isNegative() ? -line.net : line.net) / magnitude;
        line.vat = payer ? vatOf(valueOf(columns, "ProdusCotaTVA")) : kNonPayer;
        const Amount tax = line.vat.category == "S"
                               ? AmountText::read(valueOf(columns, "ProdusValoareTVA")).rounded(2)
                               : Amount();
        // One breakdown per category and rate, as the rules allow no more.
        auto group = std::find_if(invoice.breakdown.begin(), invoice.breakdown.end(),
                                  [&](const auto& candidate) {
                                      return candidate.vat.category == line.vat.category &&
                                             candidate.vat.percent == line.vat.percent;
                                  });
        if (group == invoice.breakdown.end()) {
            invoice.breakdown.push_back({line.vat, Amount(), Amount()});
            group = invoice.breakdown.end() - 1;
        } else if (group->vat.exemptionReason.find(line.vat.exemptionReason) == std::string::npos) {
            group->vat.exemptionReason += "; " + line.vat.exemptionReason;
        }
        group->taxable += line.net;
        group->tax += tax;
        invoice.lineTotal += line.net;
        invoice.taxTotal += tax;
        if (line.vat.category == "AE" && invoice.buyer.vatId.empty()) {
            missing.push_back(where +
                              ": taxarea inversa cere codul de TVA al clientului (campul Cod "
                              "fiscal, cu prefixul RO).");
        }
        invoice.lines.push_back(std::move(line));
    }
    invoice.payable = invoice.lineTotal + invoice.taxTotal;
    if (invoice.currency != "RON" && rate.isPositive()) {
        invoice.taxInLei = (invoice.taxTotal * rate).rounded(2);
    }
    if (missing.empty()) result.invoice = std::move(invoice);
    return result;
}

std::optional<ElectronicInvoice::Reference> ElectronicInvoiceBuilder::reversedInvoice(
    const DocumentStore::Stored& reversal) {
    const Columns& document = reversal.document;
    const std::int64_t reversalId =
        AmountText::read(valueOf(document, "ID")) > 0 ? std::stoll(valueOf(document, "ID")) : 0;
    std::vector<std::int64_t> ids = documents_.documentIds(DocumentTypes::kFactura);
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        if (*id >= reversalId) continue;
        const auto source = documents_.find(*id);
        if (!source || source->lines.size() != reversal.lines.size()) continue;
        const Columns& header = source->document;
        if (!AsciiText::equalsIgnoringCase(valueOf(header, "ClientNume"),
                                           valueOf(document, "ClientNume")) ||
            valueOf(header, "Moneda") != valueOf(document, "Moneda")) {
            continue;
        }
        const bool repeats =
            std::equal(reversal.lines.begin(), reversal.lines.end(), source->lines.begin(),
                       [](const Columns& undo, const Columns& line) {
                           return valueOf(undo, "ProdusDenumire") ==
                                      "Stornare " + valueOf(line, "ProdusDenumire") &&
                                  AmountText::read(valueOf(undo, "ProdusCantitate")) ==
                                      -AmountText::read(valueOf(line, "ProdusCantitate"));
                       });
        if (repeats) {
            return ElectronicInvoice::Reference{
                valueOf(header, "SerieDocument") + valueOf(header, "NumarDocument"),
                dayOf(valueOf(header, "DataDocument"))};
        }
    }
    return std::nullopt;
}

}  // namespace quorint
