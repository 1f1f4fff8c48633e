/*
 * Gathers a stored invoice into an ElectronicInvoice and checks it against the national limits.
 * build rejects a missing document, any type that is not an invoice and a cancelled invoice at
 * once. After that it fills the header, parties, currency, notes and lines. Instead of stopping at
 * the first fault, it adds a readable message to missing for each one, so the user can fix them
 * all in one pass. The invoice is returned only when missing stays empty. For a reversal,
 * reversedInvoice takes the recorded link, or looks for the one earlier invoice whose lines it
 * undoes. When it cannot decide, it returns candidates for the caller to offer.
 */
#include "core/efactura/ElectronicInvoiceBuilder.h"

#include <algorithm>

#include "core/configuration/SetariStore.h"
#include "core/configuration/SupplierStore.h"
#include "core/documents/ReversalLinkStore.h"
#include "core/documents/lines/VatRateItem.h"
#include "core/documents/parties/SupplierCaptions.h"
#include "core/documents/series/DocumentTypes.h"
#include "core/efactura/UnitCodeStore.h"
#include "core/text/AsciiText.h"
#include "core/text/CountryCodes.h"
#include "core/text/StoredDate.h"
#include "core/text/XmlText.h"

namespace quorint {

namespace {

// What the national rules allow, in characters.
constexpr std::size_t kNameLength = 200;
// Street and city lengths are checked in characters of the cleaned text, not in bytes.
constexpr std::size_t kStreetLength = 150;
constexpr std::size_t kCityLength = 50;
constexpr std::size_t kItemNameLength = 100;

// Every text as the file will hold it, so that a length is checked on what is written and a
// text of control characters alone counts as missing.
std::string clean(const std::string& stored) {
    // Because lengths and emptiness are judged on the cleaned text, a value that holds nothing
    // once made fit for XML counts as missing.
    return std::string(AsciiText::trimWhitespace(XmlText::of(stored)));
}

// A supplier value stored after its printed caption.
std::string supplierValue(const DocumentRow& document, std::string DocumentRow::*member,
                          std::string_view column) {
    return SupplierCaptions::valueOf(column, clean(document.*member));
}

// UTF-8 characters, continuation bytes not counted.
std::size_t characters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). For example,
        // "Brașov" is 7 bytes but 6 characters.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The bytes of the first `count` characters.
std::size_t bytesOf(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Returns the byte offset where character number count (counting from zero) starts, so
        // substr(0, result) keeps exactly count characters. For example, bytesOf("aăb", 2) returns
        // 3, keeping "aă". A shorter text returns its full size.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) return i;
    }
    return text.size();
}

// "YYYY-MM-DD" of a stored date; empty when the column holds none.
std::string dayOf(const ColumnDate& stored) {
    if (!stored.date()) return {};
    // Keeps the first 10 characters of the stored text, the day part.
    return StoredDate::text(*stored.date()).substr(0, 10);
}

std::string dayOf(const std::optional<ColumnDate>& stored) {
    return stored ? dayOf(*stored) : std::string();
}

// The text of an optional amount column as stored; empty for NULL.
std::string textOf(const std::optional<ColumnAmount>& stored) {
    return stored ? clean(stored->text()) : std::string();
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
    // The "RO" prefix is matched in any case after blanks are removed: "ro 123" gives "123" with
    // prefixed true. Any code shorter than two characters is never prefixed. prefixed is
    // overwritten on each call.
    prefixed = compact.size() >= 2 && AsciiText::upper(compact.substr(0, 2)) == "RO";
    if (prefixed) compact.erase(0, 2);
    return compact;
}

// What one party's fields hold, captions removed.
struct PartyText {
    std::string who;
    std::string name;
    std::string address;
    std::string county;
    std::string country;
};

// An address abroad, typed freely: "Hauptstrasse 5, 10115 Berlin". Its last part, without the
// words holding digits (a postal code), is the city; the parts before it are the street.
AddressReader::Read foreignAddress(std::string_view address, std::string_view county) {
    // Parts are split at commas, semicolons and line breaks, and empty parts are dropped. For
    // example, "Hauptstrasse 5, 10115 Berlin" becomes "Hauptstrasse 5" and "10115 Berlin".
    std::vector<std::string> parts;
    std::string part;
    const auto keep = [&parts, &part] {
        const std::string_view trimmed = AsciiText::trimWhitespace(part);
        if (!trimmed.empty()) parts.emplace_back(trimmed);
        part.clear();
    };
    for (const char c : address) {
        if (c == ',' || c == ';' || c == '\n' || c == '\r') {
            keep();
        } else {
            part += c;
        }
    }
    keep();
    AddressReader::Read read;
    read.county = std::string(AsciiText::trimWhitespace(county));
    // An empty address gives only the county; the caller reports the missing address.
    if (parts.empty()) return read;
    std::string city;
    std::string word;
    const auto take = [&city, &word] {
        if (!word.empty() && word.find_first_of("0123456789") == std::string::npos) {
            if (!city.empty()) city += ' ';
            city += word;
        }
        word.clear();
    };
    // Any word holding a digit is dropped from the city: "10115 Berlin" leaves "Berlin".
    for (const char c : parts.back()) {
        if (c == ' ' || c == '\t') {
            take();
        } else {
            word += c;
        }
    }
    take();
    read.city = city;
    // With a single part, the whole part is the street, and the city comes from that same part.
    if (parts.size() == 1) {
        read.street = parts.front();
        return read;
    }
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (!read.street.empty()) read.street += ", ";
        read.street += parts[i];
    }
    return read;
}

// Adds each fault of the party to missing under the party's label ("Furnizor" or "Client"), and
// still returns the party so later checks can go on.
ElectronicInvoice::Party partyOf(const PartyText& text, std::vector<std::string>& missing) {
    const std::string& who = text.who;
    ElectronicInvoice::Party party;
    party.name = text.name;
    party.country = text.country;
    if (party.name.empty()) {
        missing.push_back(who + ": lipseste denumirea (campul Denumire).");
    } else if (characters(party.name) > kNameLength) {
        missing.push_back(who + ": denumirea are mai mult de 200 de caractere (campul Denumire).");
    }
    const bool romania = text.country == CountryCodes::kRomania;
    // Romanian addresses go through AddressReader; any other country uses the free reading above.
    party.address = romania ? AddressReader::read(text.address, text.county)
                            : foreignAddress(text.address, text.county);
    // With no address, none of the street, county or city checks below are run.
    if (text.address.empty()) {
        missing.push_back(who + ": lipseste adresa (campul Sediu).");
        return party;
    }
    if (characters(party.address.street) > kStreetLength) {
        missing.push_back(who + ": adresa are mai mult de 150 de caractere (campul Sediu).");
    }
    // Only the first address fault in this chain is reported. A Bucharest address (county "RO-B")
    // that gives no city gets the sector message instead of the general locality one.
    if (romania && party.address.county.empty()) {
        missing.push_back(who + ": judetul nu poate fi citit din campul Judet (\"" + text.county +
                          "\") si nici din campul Sediu; scrieti numele judetului.");
    } else if (romania && party.address.city.empty() && party.address.county == "RO-B") {
        missing.push_back(who +
                          ": sectorul Bucurestiului nu poate fi citit din campul Sediu; scrieti "
                          "de exemplu \"Sector 3\".");
    } else if (party.address.city.empty()) {
        missing.push_back(who +
                          ": localitatea nu poate fi citita din campul Sediu; scrieti-o "
                          "dupa strada si numar, despartita prin virgula.");
    } else if (characters(party.address.city) > kCityLength) {
        missing.push_back(who + ": localitatea are mai mult de 50 de caractere (campul Sediu).");
    }
    return party;
}

// The category, rate and exemption of a line's rate item, for a VAT payer.
ElectronicInvoice::Vat vatOf(std::string_view item) {
    // A positive rate is category S with the rate rounded to a whole percent, so 19.00 becomes 19.
    const Amount percent = VatRateItem::percent(item);
    if (percent.isPositive()) {
        return {"S", std::stoi(percent.rounded(0).toString()), "", ""};
    }
    // Only the text after "- " is used, lowercased, with blanks and dots removed. For example,
    // "... - S.F.D.D." gives "sfdd". Text without a dash, or an unknown name, falls to category Z.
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

// The non-payer category states no rate. The two categories below replace an exemption with
// deduction when goods go abroad.
const ElectronicInvoice::Vat kNonPayer{"O", std::nullopt, "Neplatitor de TVA", "VATEX-EU-O"};
const ElectronicInvoice::Vat kIntraCommunity{"K", 0, "Livrare intracomunitara scutita",
                                             "VATEX-EU-IC"};
const ElectronicInvoice::Vat kExport{"G", 0, "Export in afara Uniunii Europene", "VATEX-EU-G"};

// What a person without a personal numeric code is identified by.
constexpr std::string_view kNoPersonalCode = "0000000000000";

// The decimals of a number pattern ("0.00" has two); none for an empty pattern, which writes
// numbers as they are.
std::optional<int> decimalsOf(std::string_view pattern) {
    // An empty pattern gives nullopt, and a pattern without a point gives 0. Otherwise the zeros
    // and hashes after the point are counted: "0.00" gives 2.
    const std::size_t point = pattern.find('.');
    if (pattern.empty()) return std::nullopt;
    if (point == std::string_view::npos) return 0;
    return static_cast<int>(std::count_if(pattern.begin() + static_cast<std::ptrdiff_t>(point),
                                          pattern.end(),
                                          [](char c) { return c == '0' || c == '#'; }));
}

std::string shownDay(const std::string& day) {
    // A full day becomes day.month.year for the user's eye; any other length is shown as it is.
    if (day.size() != 10) return day;
    return day.substr(8, 2) + "." + day.substr(5, 2) + "." + day.substr(0, 4);
}

ElectronicInvoice::Reference referenceOf(const DocumentRow& invoice) {
    return {clean(invoice.SerieDocument) + clean(invoice.NumarDocument),
            dayOf(invoice.DataDocument)};
}

}  // namespace

ElectronicInvoiceBuilder::ElectronicInvoiceBuilder(Database& db) : db_(db), documents_(db) {}

ElectronicInvoiceBuilder::Result ElectronicInvoiceBuilder::build(const DocumentStore::Key& key) {
    Result result;
    std::vector<std::string>& missing = result.missing;
    const auto stored = documents_.document(key);
    if (!stored) {
        missing.push_back("Documentul " + key.TipDocument + " " + key.SerieDocument + " " +
                          key.NumarDocument + " nu exista.");
        return result;
    }
    const DocumentRow& document = stored->row;
    const std::string type = clean(document.TipDocument);
    if (!DocumentTypes::isInvoice(type)) {
        missing.push_back("Doar facturile se trimit ca e-Factura, nu si documentele de tip " +
                          type + ".");
        return result;
    }
    // A cancelled invoice is refused before anything else is gathered, so its message stands
    // alone.
    if (document.Anulat.value_or(false)) {
        missing.push_back(
            "Factura este anulata: o factura anulata nu se trimite ca e-Factura. Pentru a o "
            "trimite, restaurati-o din fereastra Rapoarte.");
        return result;
    }
    const std::int64_t documentId = stored->ID;
    result.documentId = documentId;

    ElectronicInvoice invoice;
    invoice.id = clean(document.SerieDocument) + clean(document.NumarDocument);
    // The series and number together must hold a digit; an identifier of letters alone is a fault.
    if (invoice.id.find_first_of("0123456789") == std::string::npos) {
        missing.push_back("Numarul documentului trebuie sa contina cel putin o cifra.");
    }
    invoice.issueDate = dayOf(document.DataDocument);
    if (invoice.issueDate.empty()) missing.push_back("Lipseste data documentului.");
    invoice.dueDate = dayOf(document.ScadentaDocument);
    if (type == DocumentTypes::kFacturaAvans) invoice.notes.push_back("Factura de avans");
    if (type == DocumentTypes::kFacturaStorno) {
        invoice.notes.push_back("Factura storno");
        // May add a fault to missing and fill reversalCandidates; the note names the reversed
        // invoice only when one was found.
        invoice.invoiceReversed = reversedInvoice(*stored, documentId, result);
        if (invoice.invoiceReversed) {
            invoice.notes.back() += " a facturii " + invoice.invoiceReversed->id;
        }
    }

    // The supplier's VAT status decides the VAT identifiers of both parties and every line's
    // category.
    const bool payer = document.FurnizorPlatitorTVA.value_or(false);
    // The supplier is always read as a Romanian address.
    invoice.seller = partyOf({"Furnizor", clean(document.FurnizorNume),
                              supplierValue(document, &DocumentRow::FurnizorSediu, "FurnizorSediu"),
                              supplierValue(document, &DocumentRow::FurnizorJudet, "FurnizorJudet"),
                              std::string(CountryCodes::kRomania)},
                             missing);
    bool prefixed = false;
    const std::string sellerCode = fiscalDigits(
        supplierValue(document, &DocumentRow::FurnizorCodFiscal, "FurnizorCodFiscal"), prefixed);
    // An empty code and a code with anything other than digits are separate faults. The RO prefix
    // was already removed, so "RO123" passes as "123".
    if (sellerCode.empty()) {
        missing.push_back("Furnizor: lipseste codul fiscal (campul Cod fiscal).");
    } else if (sellerCode.find_first_not_of("0123456789") != std::string::npos) {
        missing.push_back("Furnizor: codul fiscal \"" + sellerCode +
                          "\" trebuie sa contina doar cifre, cu prefixul RO pentru platitorii "
                          "de TVA (campul Cod fiscal).");
    }
    // A payer states "RO" plus its digits as VAT id and the trade-register number as legal id; a
    // non-payer's legal id is its bare code.
    if (payer) {
        if (!sellerCode.empty()) invoice.seller.vatId = "RO" + sellerCode;
        invoice.seller.legalId =
            supplierValue(document, &DocumentRow::FurnizorNrRegCom, "FurnizorNrRegCom");
    } else {
        invoice.seller.legalId = sellerCode;
    }
    invoice.seller.telephone =
        supplierValue(document, &DocumentRow::FurnizorTelefon, "FurnizorTelefon");
    invoice.seller.email = supplierValue(document, &DocumentRow::FurnizorEmail, "FurnizorEmail");

    const DocumentStore::ClientOrigin origin = documents_.clientOrigin(documentId);
    // An unreadable country is a fault, but the client is still read as Romanian so the remaining
    // faults also show.
    const std::string country = CountryCodes::read(origin.Tara);
    if (country.empty()) {
        missing.push_back("Client: tara \"" + origin.Tara +
                          "\" nu este un cod ISO 3166-1 de doua litere (campul Tara).");
    }
    const bool inRomania = country == CountryCodes::kRomania;
    invoice.buyer = partyOf({"Client", clean(document.ClientNume), clean(document.ClientSediu),
                             clean(document.ClientJudet),
                             country.empty() ? std::string(CountryCodes::kRomania) : country},
                            missing);
    const std::string buyerTyped = clean(document.ClientCodFiscal);
    if (origin.PersoanaFizica) {
        // A person is identified by the personal numeric code, when the client gave it.
        const std::string code = withoutBlanks(buyerTyped);
        // A person without a code is identified by kNoPersonalCode.
        invoice.buyer.legalId = code.empty() ? std::string(kNoPersonalCode) : code;
    } else if (inRomania || country.empty()) {
        const std::string buyerCode = fiscalDigits(buyerTyped, prefixed);
        invoice.buyer.legalId = buyerCode;
        // A non-payer's invoice states no VAT identifier of either party.
        if (payer && prefixed && !buyerCode.empty()) invoice.buyer.vatId = "RO" + buyerCode;
        if (buyerCode.empty()) {
            missing.push_back(
                "Client: lipseste codul fiscal (campul Cod fiscal). Pentru o persoana fizica "
                "bifati \"Persoana fizica\": fara CNP se trimite codul 0000000000000.");
        }
    } else {
        const std::string code = AsciiText::upper(withoutBlanks(buyerTyped));
        if (code.empty()) {
            missing.push_back(
                "Client: lipseste codul de identificare fiscala al clientului strain (campul Cod "
                "fiscal). Pentru o persoana fizica bifati \"Persoana fizica\".");
        } else if (payer && CountryCodes::inEuropeanUnion(country)) {
            // A code that already starts with two letters is kept as typed ("DE123456789");
            // otherwise the country's prefix from vatPrefix is put in front. A non-payer supplier,
            // or a client outside the Union, gets the code as legal id instead.
            const bool letters = code.size() > 2 &&
                                 std::isalpha(static_cast<unsigned char>(code[0])) &&
                                 std::isalpha(static_cast<unsigned char>(code[1]));
            invoice.buyer.vatId = letters ? code : CountryCodes::vatPrefix(country) + code;
        } else {
            invoice.buyer.legalId = code;
        }
    }
    invoice.buyer.telephone = clean(document.ClientTelefon);
    invoice.buyer.email = clean(document.ClientEmail);

    invoice.currency = clean(document.Moneda);
    if (invoice.currency.empty()) invoice.currency = "RON";
    // The rate stays zero for a document in lei, and taxInLei is then not set.
    Amount rate;
    if (invoice.currency != "RON") {
        rate = document.CursValutar.amount();
        if (!rate.isPositive()) {
            missing.push_back("Lipseste cursul valutar al documentului (campul Curs).");
        } else {
            // The note quotes the rate as stored, not as parsed.
            invoice.notes.push_back("Curs valutar: 1 " + invoice.currency + " = " +
                                    clean(document.CursValutar.text()) + " RON");
        }
    }

    // VAT on collection is stated only for a VAT-paying supplier.
    if (payer && document.FacturaCuTvaLaIncasare.value_or(false)) {
        invoice.vatOnCollection = true;
        invoice.notes.push_back("TVA la incasare");
    }
    if (document.FTLIcheckDataAvans.value_or(false)) {
        invoice.notes.push_back("Avans incasat la " + dayOf(document.FTLIDataAvans) + ": baza " +
                                textOf(document.FTLIAvansBazaIncasat) + ", TVA " +
                                textOf(document.FTLIAvansTvaIncasat) + " (cota " +
                                textOf(document.FTLICotaTVA) + ")");
    }
    if (document.FTLIcheckDataLivrare.value_or(false)) {
        invoice.deliveryDate = dayOf(document.FTLIDataLivrare);
    }
    if (const std::string remark = clean(document.Observatii); !remark.empty()) {
        // Remarks are cut at 300 characters on a character boundary, so no UTF-8 sequence is
        // split.
        invoice.notes.push_back(remark.substr(0, bytesOf(remark, 300)));
    }

    // The IBAN on the document comes first; only when it is empty is the supplier's active account
    // used.
    invoice.iban =
        withoutBlanks(supplierValue(document, &DocumentRow::FurnizorIban, "FurnizorIban"));
    if (invoice.iban.empty()) {
        if (const auto account = SupplierStore(db_).activeAccount()) {
            invoice.iban = withoutBlanks(account->FurnizorIban);
        }
    }

    if (stored->lines.empty()) missing.push_back("Documentul nu are nicio linie.");
    // A nullopt here leaves unit prices unrounded.
    const std::optional<int> priceDecimals =
        decimalsOf(SetariStore(db_).load().FormatareZecimale_Valori);
    UnitCodeStore units(db_);
    std::size_t number = 0;
    bool intraCommunity = false;
    for (const DocumentLineRow& columns : stored->lines) {
        ++number;
        ElectronicInvoice::Line line;
        const std::string name = clean(columns.ProdusDenumire);
        const std::string where = "Linia " + std::to_string(number) + " (\"" + name + "\")";
        // The first 100 characters form the line name, and any rest goes to the description, so
        // nothing of a long name is lost.
        const std::size_t cut = bytesOf(name, kItemNameLength);
        line.name = name.substr(0, cut);
        line.description = name.substr(cut);
        if (name.empty()) missing.push_back(where + ": lipseste denumirea produsului.");
        const std::string unit = clean(columns.ProdusUM);
        if (unit.empty()) {
            missing.push_back(where + ": lipseste unitatea de masura (campul U.M.).");
        } else if (const auto code = units.codeOf(unit)) {
            line.unitCode = *code;
        } else {
            missing.push_back(where + ": unitatea de masura \"" + unit +
                              "\" nu are cod UN/ECE; adaugati-o in lista unitatilor de masura.");
        }
        const Amount quantity = columns.ProdusCantitate.amount();
        line.net = columns.ProdusValoareFaraTVA.amount().rounded(2);
        // A zero-quantity line is reported and skipped, since no unit price can be derived from
        // it.
        if (quantity.isZero()) {
            missing.push_back(where + ": cantitatea este zero (campul Cantitate).");
            continue;
        }
        // The price is never negative: a discount or a reversal line bears the sign in its
        // quantity.
        const Amount magnitude = quantity.isNegative() ? -quantity : quantity;
        line.quantity = line.net.isNegative() ? -magnitude : magnitude;
        // A zero net value cannot carry a sign, so the stored quantity is kept.
        if (line.net.isZero()) line.quantity = quantity;
        // The unit price the invoice prints: the value over the quantity at the company's value
        // pattern. Quantity times price may then differ from the value by the rounding the
        // rules allow; the value decides.
        const Amount price = (line.net.isNegative() ? -line.net : line.net) / magnitude;
        // For example, net 10.00 over quantity 3 at pattern "0.00" gives price 3.33, and 3 × 3.33
        // = 9.99 against the net of 10.00.
        line.price = priceDecimals ? price.rounded(*priceDecimals) : price;
        line.vat = payer ? vatOf(clean(columns.ProdusCotaTVA.text())) : kNonPayer;
        // Only a business abroad with a readable country is switched; a person, or a client in
        // Romania, keeps category E.
        if (line.vat.category == "E" && line.vat.exemptionReason == "Scutit cu drept de deducere" &&
            !inRomania && !country.empty() && !origin.PersoanaFizica) {
            // Exempt with deduction abroad: goods leaving the country, to a business of the
            // Union or outside it.
            const bool union_ = CountryCodes::inEuropeanUnion(country);
            line.vat = union_ ? kIntraCommunity : kExport;
            intraCommunity = intraCommunity || union_;
        }
        // Only category S carries tax; every other category adds zero to the totals.
        const Amount tax =
            line.vat.category == "S" ? columns.ProdusValoareTVA.amount().rounded(2) : Amount();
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
        // Reverse charge and intra-Union supply each need the client's VAT id, reported per line.
        if (line.vat.category == "AE" && invoice.buyer.vatId.empty()) {
            missing.push_back(where +
                              ": taxarea inversa cere codul de TVA al clientului (campul Cod "
                              "fiscal, cu prefixul RO).");
        }
        if (line.vat.category == "K" && invoice.buyer.vatId.empty()) {
            missing.push_back(where +
                              ": livrarea intracomunitara cere codul de TVA al clientului "
                              "(campul Cod fiscal).");
        }
        invoice.lines.push_back(std::move(line));
    }
    if (intraCommunity) {
        // Goods supplied within the Union state when and where they went, the region included.
        if (invoice.deliveryDate.empty()) invoice.deliveryDate = invoice.issueDate;
        invoice.deliveryAddress = invoice.buyer.address;
        invoice.deliveryCountry = country;
        if (invoice.buyer.address.county.empty()) {
            missing.push_back(
                "Client: livrarea intracomunitara cere regiunea clientului (campul Judet), de "
                "exemplu \"Bayern\".");
        }
    }
    // The payable amount is the sum of the rounded line values plus the rounded taxes, so it
    // matches the breakdown exactly.
    invoice.payable = invoice.lineTotal + invoice.taxTotal;
    if (invoice.currency != "RON" && rate.isPositive()) {
        // For example, tax 20.00 at rate 4.97 is stated as 99.40 lei.
        invoice.taxInLei = (invoice.taxTotal * rate).rounded(2);
    }
    // Any fault at all withholds the invoice; the caller then shows missing.
    if (missing.empty()) result.invoice = std::move(invoice);
    return result;
}

std::optional<ElectronicInvoice::Reference> ElectronicInvoiceBuilder::reversedInvoice(
    const StoredDocument& reversal, std::int64_t reversalId, Result& result) {
    // A recorded link settles the question. If its invoice no longer exists, that is a fault, with
    // no search and no candidates.
    if (const auto linked = ReversalLinkStore(db_).invoiceOf(reversalId)) {
        if (const auto invoice = documents_.document(*linked)) return referenceOf(invoice->row);
        result.missing.push_back(
            "Factura stornata de acest document nu mai exista in baza de "
            "date.");
        return std::nullopt;
    }
    // Made before the reversed invoice was recorded with it: found by the lines it repeats.
    const DocumentRow& document = reversal.row;
    std::vector<Result::Candidate> repeated;
    std::vector<Result::Candidate> sameClient;
    // Searches the invoices documentsBefore returns for this client name and currency, relative to
    // this reversal.
    for (const std::int64_t id :
         documents_.documentsBefore(DocumentTypes::kFactura, clean(document.ClientNume),
                                    clean(document.Moneda), reversalId)) {
        const auto source = documents_.document(id);
        if (!source) continue;
        const DocumentRow& header = source->row;
        const Result::Candidate candidate{
            id, referenceOf(header).id + " din " + shownDay(dayOf(header.DataDocument)) +
                    ", total " + clean(header.TotalValoareValuta_Ron.text()) + " " +
                    clean(header.Moneda)};
        sameClient.push_back(candidate);
        // An invoice counts as reversed when it has the same number of lines and, in order, each
        // reversal line is named "Stornare " plus the original name with the quantity negated.
        const bool repeats =
            source->lines.size() == reversal.lines.size() &&
            std::equal(reversal.lines.begin(), reversal.lines.end(), source->lines.begin(),
                       [](const DocumentLineRow& undo, const DocumentLineRow& line) {
                           return clean(undo.ProdusDenumire) ==
                                      "Stornare " + clean(line.ProdusDenumire) &&
                                  undo.ProdusCantitate.amount() == -line.ProdusCantitate.amount();
                       });
        if (repeats) repeated.push_back(candidate);
    }
    // Exactly one match is taken without asking the user.
    if (repeated.size() == 1) {
        return referenceOf(documents_.document(repeated.front().id)->row);
    }
    // With no match, every invoice of the client is offered; with several matches, only those are
    // offered, and they are named in the message too.
    if (repeated.empty()) {
        result.missing.push_back(
            "Nu se stie ce factura storneaza documentul: nicio factura anterioara a clientului "
            "nu are liniile stornate. Alegeti factura stornata.");
        result.reversalCandidates = std::move(sameClient);
    } else {
        std::string named;
        for (const Result::Candidate& candidate : repeated) {
            named += (named.empty() ? "" : "; ") + candidate.label;
        }
        result.missing.push_back(
            "Nu se stie ce factura storneaza documentul: mai multe facturi "
            "ale clientului au liniile stornate (" +
            named + "). Alegeti factura stornata.");
        result.reversalCandidates = std::move(repeated);
    }
    return std::nullopt;
}

}  // namespace quorint
