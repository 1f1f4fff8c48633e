/*
 * Registers a new document, or saves a modified one, when the user presses the save button.
 * `cmdInregistrare_Click` drives the sequence: input checks and a confirmation prompt run before
 * anything is written. `save` then writes the document, its lines, its client origin and a version
 * bump in one immediate transaction, and the outcome tells the window what to show or focus next.
 * The series, parties and lines models are read at save time, together with fields such as the
 * currency caption, the rate and the collection-VAT columns. `savedId_` carries the written ID
 * from `save` back into the outcome.
 */
#include "core/documents/registration/RegistrationModel.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "core/documents/DocumentVersionStore.h"
#include "core/documents/ReversalLinkStore.h"
#include "core/documents/lines/LineArithmetic.h"
#include "core/documents/lines/LinesModel.h"
#include "core/documents/parties/PartiesModel.h"
#include "core/documents/series/DocumentTypes.h"
#include "core/documents/series/SeriesModel.h"
#include "core/foundation/storage/InvoiceShares.h"
#include "core/foundation/storage/Transaction.h"
#include "core/platform/Clock.h"
#include "core/platform/Prompter.h"
#include "core/platform/SessionUser.h"
#include "core/text/AmountInput.h"
#include "core/text/AmountText.h"
#include "core/text/AsciiText.h"
#include "core/text/CountryCodes.h"
#include "core/text/StoredDate.h"

namespace quorint {

RegistrationModel::RegistrationModel(Database& db, Prompter& prompter, SeriesModel& series,
                                     PartiesModel& parties, LinesModel& lines, const Clock& clock,
                                     const SessionUser& user)
    : db_(db),
      prompter_(prompter),
      series_(series),
      parties_(parties),
      lines_(lines),
      clock_(clock),
      user_(user),
      documents_(db) {}

// Maps a document type to the index of its reports tab. Every type starting with `Factura` shares
// tab 1, and an unknown type throws.
int RegistrationModel::reportsTabOf(std::string_view type) {
    if (type == "Proforma") return 0;
    if (type.starts_with("Factura")) return 1;
    if (type == "Aviz") return 2;
    if (type == "Chitanta") return 3;
    throw std::logic_error("a document type has a reports tab");
}

RegistrationModel::Outcome RegistrationModel::cmdInregistrare_Click() {
    // Read once, so the confirmation, the save and the messages all agree on adding versus
    // modifying.
    const bool adding = series_.boolAddNewDocument();
    Outcome outcome;
    // When a check fails, `outcome` comes back with `focus` set to the control the user must
    // correct.
    if (!checksPass(outcome)) return outcome;
    if (!prompter_.askYesNo(MessageIcon::Question,
                            confirmationText(adding ? " inregistrarea " : " modificarea "),
                            kConfirmationTitle)) {
        return outcome;
    }
    outcome.reportsTab = reportsTabOf(series_.documentType());

    // Kept from before the save: adding a document takes a number inside `save`, which can differ
    // when another document used this one meanwhile. The two are compared after the save to tell
    // the user.
    const std::string proposed = series_.number();
    try {
        if (!save(adding, outcome)) return outcome;
    } catch (const std::runtime_error& error) {
        prompter_.showMessage(MessageIcon::Error,
                              std::string("Documentul nu a fost ") +
                                  (adding ? "inregistrat" : "modificat") +
                                  "; nu s-a salvat nimic.\n\n" + error.what(),
                              "Eroare la salvare");
        return outcome;
    }

    const std::string& type = series_.documentType();
    const std::string series = series_.selectedSeries();
    if (adding && series_.number() != proposed) {
        prompter_.showMessage(
            MessageIcon::Information,
            "Numarul " + proposed + " a fost folosit intre timp de alt document din seria " +
                series + ".\n\nDocumentul a fost inregistrat cu numarul " + series_.number() + " !",
            "Numar document schimbat");
    }
    // A new document gets the custom dialog instead (`showMesajCustom`), so only a modification
    // gets this message.
    if (!adding) {
        prompter_.showMessage(MessageIcon::Information,
                              "Documentul \"" + type + "\",  Serie: " + series +
                                  "   Nr: " + series_.number() +
                                  ", a fost modificat !\n\nPoate fi vizualizat ulterior in "
                                  "sectiunea \"Rapoarte\"",
                              "Modificare realizata");
    }
    // The client is cleared only after a successful save; a refused or failed save keeps it for
    // another try.
    parties_.clearClientAfterSave();
    outcome.stored = {type, series, series_.number()};
    // `savedId_` was set by `save` right after its commit.
    outcome.id = savedId_;
    outcome.done = true;
    outcome.showMesajCustom = adding;
    return outcome;
}

bool RegistrationModel::checksPass(Outcome& refused) {
    // A name of blanks names nobody: the document would print and store no client.
    if (AsciiText::trimWhitespace(parties_.client().name()).empty()) {
        prompter_.showMessage(MessageIcon::Information, "Introduceti numele cumparatorului !",
                              "Nume cumparator");
        refused.focus = Focus::cboClientNume;
        return false;
    }
    // An empty country passes, and `save` later stores it as Romania. A country that is not empty
    // must read as a two-letter code.
    if (const std::string& country = parties_.client().fields().Tara;
        !AsciiText::trimWhitespace(country).empty() && CountryCodes::read(country).empty()) {
        prompter_.showMessage(MessageIcon::Information,
                              "Tara \"" + country +
                                  "\" nu este un cod de tara (doua litere, ISO 3166-1: RO, DE, "
                                  "FR) !",
                              "Tara cumparator");
        refused.focus = Focus::txtClientTara;
        return false;
    }
    if (lines_.lines().empty()) {
        prompter_.showMessage(MessageIcon::Information,
                              "Trebuie sa introduceti cel putin un produs /serviciu !",
                              "Lipsa produs / serviciu");
        refused.focus = Focus::cboProdus;
        return false;
    }
    // Only a caption other than `kCurrencyCaption` needs a rate.
    if (currencyCaption_ != kCurrencyCaption && rate_.empty()) {
        prompter_.showMessage(MessageIcon::Information, "Introduceti cursul valutar !",
                              "Lipsa curs valutar");
        refused.focus = Focus::txtCursValutar;
        return false;
    }
    // The rate turns the total into lei for the books: anything but a plain number above 0
    // would store a lei value of 0, a negative one or one read from part of the text.
    if (currencyCaption_ != kCurrencyCaption && !AmountInput::positive(rate_)) {
        prompter_.showMessage(MessageIcon::Information,
                              "Cursul valutar \"" + rate_ +
                                  "\" nu este valid: introduceti un numar mai mare decat 0, "
                                  "cu \".\" pentru zecimale !",
                              "Curs valutar");
        refused.focus = Focus::txtCursValutar;
        return false;
    }
    return true;
}

// `word` carries its own spaces (" inregistrarea ") because it is joined directly to the text
// around it. The number appears only when `numberShown_` is set, and the currency shows as the
// caption's first three letters.
std::string RegistrationModel::confirmationText(std::string_view word) const {
    return "Confirmati" + std::string(word) + "documentului \"" + series_.documentType() +
           "\" ?\n\n Serie: " + series_.selectedSeries() +
           (numberShown_ ? "   Nr: " + series_.number() : std::string()) +
           "\n Cumparator: " + parties_.client().name() +
           "\n Valoare: " + lines_.totalText(LinesModel::Total::txtTotalGENERAL) + " (" +
           currencyCaption_.substr(0, 3) + ") ";
}

bool RegistrationModel::save(bool adding, Outcome& refused) {
    // Immediate mode holds the write lock before the number is taken or the version checked. Every
    // `return false` below leaves without committing, so nothing is written.
    Transaction transaction(db_, Transaction::Mode::Immediate);
    if (adding) {
        series_.takeNumber();
    } else if (!stillAsLoaded(series_.idDocumentDeModificat())) {
        return false;
    } else if (series_.numberHeldByAnother()) {
        refused.focus = Focus::txtNrDocument;
        prompter_.showMessage(MessageIcon::Information,
                              "Numarul " + series_.number() + " este al altui document din seria " +
                                  series_.selectedSeries() +
                                  " !\n\nAlegeti un numar nefolosit: documentul nu a fost "
                                  "modificat.",
                              "Numar document folosit");
        return false;
    }
    // The client is retained first because the row built next stores the client ID this call
    // returns.
    const std::int64_t clientId = parties_.Retine_Parti();
    retainProducts();
    DocumentRow row = documentRow(clientId);
    // For a modification, the rest to pay is the new total minus what collections already cover.
    if (!adding) row.RestDePlata = restAfterModification(row.TotalValoareValuta_Ron);
    const DocumentStore::Key key{row.TipDocument, row.SerieDocument, row.NumarDocument};
    std::int64_t id = series_.idDocumentDeModificat();
    if (adding) {
        series_.raiseSeriesCounter();
        // Only lines no document owns can carry a number nobody holds.
        documents_.deleteLines(key);
        id = documents_.addDocument(row);
        // A link is stored only for a storno invoice that has a reversed invoice chosen.
        if (reversedInvoice_ > 0 && row.TipDocument == DocumentTypes::kFacturaStorno) {
            ReversalLinkStore(db_).link(id, reversedInvoice_);
        }
    } else {
        // Lines are keyed by type, series and number. Deleting both the old key's lines and any
        // lines already under the new key keeps a changed number from mixing the two sets.
        const auto before = documents_.keyOf(id);
        if (!before) throw std::logic_error("a document still as loaded has a key");
        documents_.deleteLines(*before);
        documents_.deleteLines(key);
        documents_.rewriteDocument(id, row);
    }
    const ClientRow& client = parties_.client().fields();
    const std::string country = CountryCodes::read(client.Tara);
    // A country that does not read as a code, including an empty one, is stored as Romania.
    documents_.setClientOrigin(id, {country.empty() ? std::string(CountryCodes::kRomania) : country,
                                    client.PersoanaFizica});
    addLines(row);
    // Bumping the version inside this transaction is what makes another editor's save, loaded
    // before it, be refused.
    DocumentVersionStore(db_).bump(id, user_.name(), clock_.now());
    transaction.commit();
    // Set only after `commit` returns, so a save that throws leaves the previous ID.
    savedId_ = id;
    return true;
}

bool RegistrationModel::stillAsLoaded(std::int64_t id) {
    // Modifying without a loaded document, or with another document's ID, is a programming error
    // and throws.
    if (!loaded_ || loaded_->id() != id) {
        throw std::logic_error("a document is modified only after it was loaded");
    }
    // The current state is read inside the save's transaction, so the comparison sees the row as
    // it stands under the write lock.
    const auto refusal = loaded_->refusal(DocumentVersionStore(db_).stateOf(id));
    if (!refusal) return true;
    prompter_.showMessage(MessageIcon::Warning, *refusal, LoadedDocument::kRefusalTitle);
    return false;
}

void RegistrationModel::retainProducts() {
    // Only lines marked `intoNomenclator` go to the product catalogue. For each one, `setName` is
    // called with its name before `Retine_Produs` gets its unit, price and VAT.
    ProductSection& products = parties_.product();
    const bool payer = lines_.platitorTVA();
    for (const DocumentLine& line : lines_.lines()) {
        if (!line.intoNomenclator) continue;
        products.setName(line.ProdusDenumire, currencyCaption_, payer);
        products.Retine_Produs({.name = line.ProdusDenumire,
                                .unit = line.ProdusUM,
                                .price = LineArithmetic::typedUnitPrice(line),
                                .includeVat = line.ProdusPretUnitarIncExcTVA == "da",
                                .rateItem = line.ProdusCotaTVA},
                               currencyCaption_, payer);
    }
}

DocumentRow RegistrationModel::documentRow(std::int64_t clientId) const {
    PartiesModel& parties = parties_;
    const SupplierHeader& supplier = parties.supplier();
    const SupplierLabels& labels = supplier.labels();
    const ClientRow& client = parties.client().fields();
    const std::string& total = lines_.totalText(LinesModel::Total::txtTotalGENERAL);
    const std::string date = StoredDate::text(parties.dates().documentDate());
    const std::string due = StoredDate::text(parties.dates().dueDate());
    const bool foreign = currencyCaption_ != kCurrencyCaption;
    const TvaLaIncasareSection::Columns& vat = collectionVat_;
    // Reads one member of the advance values, or empty when the collection-VAT columns hold no
    // advance.
    const auto advance = [&vat](std::string AdvanceValues::*member) {
        return vat.advance ? std::optional<std::string>((*vat.advance).*member) : std::nullopt;
    };
    // The collection-VAT dates fall back to the document date and the due date when not set. For a
    // foreign currency, the lei total is total times rate; for example, 100 at 4.97 stores 497.
    return {
        .TipDocument = series_.documentType(),
        .DataDocument = date,
        .SerieDocument = series_.selectedSeries(),
        .NumarDocument = series_.number(),
        .ScadentaDocument = due,
        .CotaTVA = lines_.cotaTVADocument(),
        .AvizNr = avizNr_,
        .FurnizorID = supplier.supplierId(),
        .FurnizorNume = supplier.furnizorNume(),
        .FurnizorSediu = labels.lblFurnizorSediu,
        .FurnizorJudet = labels.lblFurnizorJudet,
        .FurnizorCodFiscal = labels.lblFurnizorCodFiscal,
        .FurnizorNrRegCom = labels.lblFurnizorNrRegCom,
        .FurnizorIban = labels.lblFurnizorIban,
        .FurnizorBanca = labels.lblFurnizorBanca,
        .FurnizorCapitalSoc = labels.lblFurnizorCapitalSoc,
        .FurnizorPlatitorTVA = supplier.platitorTVA(),
        .FurnizorTelefon = labels.lblFurnizorTelefon,
        .FurnizorEmail = labels.lblFurnizorEmail,
        .FurnizorWeb = labels.lblFurnizorWeb,
        .FurnizorPunctLucru = labels.lblFurnizorPunctLucru,
        .ClientID = clientId,
        .ClientNume = client.ClientNume,
        .ClientSediu = client.ClientSediu,
        .ClientJudet = client.ClientJudet,
        .ClientCodFiscal = client.ClientCodFiscal,
        .ClientNrRegCom = client.ClientNrRegCom,
        .ClientIban = client.ClientIban,
        .ClientBanca = client.ClientBanca,
        .ClientTelefon = client.ClientTelefon,
        .ClientEmail = client.ClientEmail,
        .EmitentNume = parties.issuer().name(),
        .EmitentCNP = parties.issuer().cnp(),
        .DelegatNume = parties.delegate().name(),
        .DelegatCI = parties.delegate().ci(),
        .DelegatAuto = parties.delegate().vehicle(),
        .Moneda = currencyCaption_.substr(0, 3),
        .TotalValoareValuta_Ron = total,
        .CursValutar = foreign ? rate_ : std::string(),
        .ProdusTotalValoare = lines_.totalText(LinesModel::Total::txtTotalValoare),
        .ProdusTotalTVA = lines_.totalText(LinesModel::Total::txtTotalTVA),
        // A foreign document keeps its lei equivalent beside its own total.
        .ProdusTotalGENERAL =
            foreign ? AmountText::plain(AmountText::read(total) * AmountText::read(rate_)) : total,
        // Nothing is collected yet; the collections lower it.
        .RestDePlata = total,
        .Anulat = std::nullopt,
        .Observatii = parties.observations().storedText(),
        .ClientObservatii = client.ClientObservatii,
        .ClientAfisazaObservatii = client.ClientAfisazaObservatii,
        .FacturaCuTvaLaIncasare = vat.FacturaCuTvaLaIncasare,
        .FTLIcheckDataAvans = vat.FTLIcheckDataAvans,
        .FTLIcheckDataLivrare = vat.FTLIcheckDataLivrare,
        .FTLIDataAvans = vat.FTLIDataAvans ? StoredDate::text(*vat.FTLIDataAvans) : date,
        .FTLIDataLivrare = vat.FTLIDataLivrare ? StoredDate::text(*vat.FTLIDataLivrare) : due,
        .FTLICotaTVA = advance(&AdvanceValues::strCotaTVA),
        .FTLIAvansBazaIncasat = advance(&AdvanceValues::strBazaIncasata),
        .FTLIAvansTvaIncasat = advance(&AdvanceValues::strTvaIncasat)};
}

ColumnAmount RegistrationModel::restAfterModification(const ColumnAmount& total) {
    // These are the collections already standing against the document being modified. With none,
    // the rest equals the new total unchanged.
    const Amount collected = InvoiceShares::standing(db_, series_.idDocumentDeModificat());
    if (collected.isZero()) return total;
    // For example, a new total of 500 with 200 collected leaves 300; a total below what was
    // collected gives a negative rest.
    return AmountText::plain(total.amount() - collected);
}

void RegistrationModel::addLines(const DocumentRow& document) {
    // Each line is written under the document's type, series and number (the key `deleteLines`
    // uses), with the supplier ID copied from the row.
    for (const DocumentLine& line : lines_.lines()) {
        documents_.addLine({.TipDocument = document.TipDocument,
                            .SerieDocument = document.SerieDocument,
                            .NumarDocument = document.NumarDocument,
                            .FurnizorID = document.FurnizorID,
                            .ProdusDenumire = line.ProdusDenumire,
                            .ProdusUM = line.ProdusUM,
                            .ProdusCantitate = line.ProdusCantitate,
                            .ProdusPretUnitar = LineArithmetic::typedUnitPrice(line),
                            .ProdusPretUnitarIncExcTVA = line.ProdusPretUnitarIncExcTVA == "da",
                            .ProdusValoareFaraTVA = line.ProdusValoareFaraTVA,
                            .ProdusValoareTVA = line.ProdusValoareTVA,
                            .ProdusCotaTVA = line.ProdusCotaTVA});
    }
}

}  // namespace quorint
