#include "core/documents/derived/DerivedDocuments.h"

#include <stdexcept>
#include <string>

#include "core/documents/DocumentStore.h"
#include "core/documents/DocumentVersionStore.h"
#include "core/documents/currency/Currencies.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/nomenclators/ClientStore.h"
#include "core/platform/Prompter.h"
#include "core/text/AmountInput.h"
#include "core/text/AmountText.h"
#include "core/text/AsciiText.h"

namespace quorint {

namespace {

// The total in the document's currency; older rows may hold only the total in lei.
const ColumnAmount& totalOf(const DocumentRow& document) {
    return document.TotalValoareValuta_Ron.empty() ? document.ProdusTotalGENERAL
                                                   : document.TotalValoareValuta_Ron;
}

// The caption of the stored document's currency; older rows may hold no code.
std::string captionOf(const DocumentRow& document) {
    return Currencies::caption(document.Moneda.empty() ? "RON" : document.Moneda);
}

// The rate the document was written at, as the rate box takes it; empty when it holds none.
// A stored text means what the reading rule reads in it: a rate stored as "4,5" was booked
// at 4, and the same 4 goes back into the box, so that a reversal cancels what the books hold.
std::string storedRate(const DocumentRow& document) {
    const std::string& stored = document.CursValutar.text();
    if (AsciiText::trimWhitespace(stored).empty()) return {};
    if (AmountInput::read(stored)) return stored;
    return AmountText::plain(document.CursValutar.amount());
}

bool hasCollections(const DocumentRow& document) {
    return totalOf(document).amount() > document.RestDePlata.amount();
}

// The client as the document stored it: address to e-mail. The observation and its display
// flag stay as the client's match brought them.
void copyClientDetails(const DocumentRow& document, ClientRow& details) {
    details.ClientSediu = document.ClientSediu;
    details.ClientJudet = document.ClientJudet;
    details.ClientCodFiscal = document.ClientCodFiscal;
    details.ClientNrRegCom = document.ClientNrRegCom;
    details.ClientIban = document.ClientIban;
    details.ClientBanca = document.ClientBanca;
    details.ClientTelefon = document.ClientTelefon;
    details.ClientEmail = document.ClientEmail;
}

// The client's country and person mark as the source document was written for it, whatever
// the nomenclator says today: a reversal or a modification concerns that same supply.
void takeClientOrigin(Database& db, std::int64_t documentId, ClientRow& details) {
    const DocumentStore::ClientOrigin origin = DocumentStore(db).clientOrigin(documentId);
    details.Tara = origin.Tara;
    details.PersoanaFizica = origin.PersoanaFizica;
}

// Puts one stored line through the entry row. A "nu" line is typed with the unit price its
// value implies, unrounded: its stored price was rounded to the value pattern, and a value
// computed again from it could move by a ban.
void addLine(DocumentEditor& editor, const DocumentLineRow& line, bool reverse) {
    LinesModel& lines = editor.lines();
    const bool includesVat = line.ProdusPretUnitarIncExcTVA.value_or(false);
    Amount quantity = line.ProdusCantitate.amount();
    const std::string price = AmountText::plain(!includesVat && quantity != Amount()
                                                    ? line.ProdusValoareFaraTVA.amount() / quantity
                                                    : line.ProdusPretUnitar.amount());
    if (reverse) quantity = -quantity;
    editor.setProdus(reverse ? "Stornare " + line.ProdusDenumire : line.ProdusDenumire);
    lines.setUM(line.ProdusUM);
    lines.setCantitate(AmountText::plain(quantity));
    lines.setPretIncTVA(includesVat);
    if (lines.platitorTVA()) lines.selectCotaTVA(line.ProdusCotaTVA.text());
    lines.setPretUM(price);
    lines.Adauga(LinesModel::Source::Made);
}

}  // namespace

DerivedDocuments::DerivedDocuments(Database& db, DocumentEditor& editor, Prompter& prompter)
    : db_(db), editor_(editor), prompter_(prompter) {}

bool DerivedDocuments::cmdStorno_Click(std::int64_t sourceId, std::string_view strTipDocument) {
    const auto source = DocumentStore(db_).document(sourceId);
    if (!source) return false;
    const DocumentRow& document = source->row;
    editor_.takeStoredCurrency(captionOf(document), storedRate(document));

    const bool reversal = strTipDocument == "Factura";
    if (reversal && hasCollections(document) &&
        !prompter_.askYesNo(MessageIcon::Information,
                            "Exista incasari inregistrate pentru aceasta factura !\n"
                            "Sigur doriti sa o stornati ?",
                            "Stornare factura ")) {
        return false;
    }

    // The copied lines are neither matched against the product nomenclator nor written to it.
    ProductSection& products = editor_.parties().product();
    const bool productsKept = products.kept();
    if (productsKept) products.setKept(false);

    ClientSection& client = editor_.parties().client();
    std::optional<ClientRow> nomenclatorClient;
    try {
        nomenclatorClient = ClientStore(db_).byId(document.ClientID);
    } catch (const std::runtime_error&) {
        // No client row readable: the document's own copy stands in below.
        nomenclatorClient.reset();
    }
    if (nomenclatorClient) {
        client.setName(nomenclatorClient->ClientNume);
    } else {
        // A document written without the client nomenclator refers to no client row: its
        // own copy of the client's data is the client.
        client.setName(document.ClientNume);
        copyClientDetails(document, client.details());
    }

    takeClientOrigin(db_, sourceId, client.details());

    for (const DocumentLineRow& line : source->lines) addLine(editor_, line, reversal);
    if (productsKept) products.setKept(true);
    if (reversal) editor_.registration().setReversedInvoice(sourceId);
    return true;
}

bool DerivedDocuments::Modifica(std::int64_t documentId) {
    // The version before the document: a save that lands between the two reads leaves a
    // version older than the document loaded, so the save refuses it rather than write over
    // a change it never showed.
    const auto state = DocumentVersionStore(db_).stateOf(documentId);
    const auto stored = DocumentStore(db_).document(documentId);
    if (!state || !stored) return false;
    const DocumentRow& document = stored->row;
    const std::string& type = document.TipDocument;
    if (type.starts_with("Factura") && hasCollections(document) &&
        !prompter_.askYesNo(MessageIcon::Information,
                            "Exista incasari inregistrate pentru aceasta factura !\n"
                            "Modificarea nu este recomandata !\n\n"
                            "Daca modificati valoarea facturii, este posibil sa apara "
                            "inexactitati la generarea rapoartelor !\n\n\nContinuati ?",
                            "Modificare factura ")) {
        return false;
    }

    editor_.prepareForModification();
    editor_.takeStoredCurrency(captionOf(document), storedRate(document));
    editor_.series().loadForModification(documentId, type, document.SerieDocument,
                                         document.NumarDocument);
    editor_.registration().setLoaded(
        {documentId, {type, document.SerieDocument, document.NumarDocument}, *state});

    ProductSection& products = editor_.parties().product();
    const bool productsKept = products.kept();
    if (productsKept) products.setKept(false);
    for (const DocumentLineRow& line : stored->lines) addLine(editor_, line, false);
    if (productsKept) products.setKept(true);

    // The stored header wins over what matching the names brought.
    editor_.registration().setAvizNr(document.AvizNr);
    PartiesModel& parties = editor_.parties();
    if (const auto& date = document.DataDocument.date()) parties.dates().setDocumentDate(*date);
    if (const auto& due = document.ScadentaDocument.date()) parties.dates().setDueDate(*due);
    ClientSection& client = parties.client();
    client.setName(document.ClientNume);
    copyClientDetails(document, client.details());
    takeClientOrigin(db_, documentId, client.details());
    parties.issuer().setName(document.EmitentNume);
    parties.issuer().setCNP(document.EmitentCNP);
    parties.delegate().setName(document.DelegatNume);
    parties.delegate().setCI(document.DelegatCI);
    parties.delegate().setAuto(document.DelegatAuto);
    parties.observations().setText(document.Observatii.empty() ? "observatii:"
                                                               : document.Observatii);
    editor_.vatOnCollection().load(document);
    editor_.lines().restoreTotals(document.ProdusTotalValoare.text(),
                                  document.ProdusTotalTVA.text(), totalOf(document).text());
    return true;
}

}  // namespace quorint
