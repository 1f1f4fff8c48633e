#include "core/documents/derived/DerivedDocuments.h"

#include <stdexcept>
#include <string>

#include "core/documents/DocumentStore.h"
#include "core/documents/currency/Currencies.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/nomenclators/ClientStore.h"
#include "core/platform/Prompter.h"
#include "core/text/AmountInput.h"
#include "core/text/AmountText.h"
#include "core/text/AsciiText.h"
#include "core/text/StoredDate.h"

namespace quorint {

namespace {

using Columns = DocumentStore::Columns;

std::string valueOf(const Columns& row, std::string_view name) {
    return DocumentStore::valueOf(row, name);
}

// The total in the document's currency; older rows may hold only the total in lei.
Amount totalOf(const Columns& document) {
    const std::string own = valueOf(document, "TotalValoareValuta_Ron");
    return AmountText::read(own.empty() ? valueOf(document, "ProdusTotalGENERAL") : own);
}

// The caption of the stored document's currency; older rows may hold no code.
std::string captionOf(const Columns& document) {
    const std::string moneda = valueOf(document, "Moneda");
    return Currencies::caption(moneda.empty() ? "RON" : moneda);
}

// The rate the document was written at, as the rate box takes it; empty when it holds none.
// A stored text means what the reading rule reads in it: a rate stored as "4,5" was booked
// at 4, and the same 4 goes back into the box, so that a reversal cancels what the books hold.
std::string storedRate(const Columns& document) {
    const std::string stored = valueOf(document, "CursValutar");
    if (AsciiText::trimWhitespace(stored).empty()) return {};
    if (AmountInput::read(stored)) return stored;
    return AmountText::plain(AmountText::read(stored));
}

bool hasCollections(const Columns& document) {
    return totalOf(document) > AmountText::read(valueOf(document, "RestDePlata"));
}

// The client as the document stored it: address to e-mail. The observation and its display
// flag stay as the client's match brought them.
void copyClientDetails(const Columns& document, ClientRow& details) {
    details.ClientSediu = valueOf(document, "ClientSediu");
    details.ClientJudet = valueOf(document, "ClientJudet");
    details.ClientCodFiscal = valueOf(document, "ClientCodFiscal");
    details.ClientNrRegCom = valueOf(document, "ClientNrRegCom");
    details.ClientIban = valueOf(document, "ClientIban");
    details.ClientBanca = valueOf(document, "ClientBanca");
    details.ClientTelefon = valueOf(document, "ClientTelefon");
    details.ClientEmail = valueOf(document, "ClientEmail");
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
void addLine(DocumentEditor& editor, const Columns& line, bool reverse) {
    LinesModel& lines = editor.lines();
    const bool includesVat = valueOf(line, "ProdusPretUnitarIncExcTVA") == "1" ||
                             valueOf(line, "ProdusPretUnitarIncExcTVA") == "-1";
    Amount quantity = AmountText::read(valueOf(line, "ProdusCantitate"));
    const std::string name = valueOf(line, "ProdusDenumire");
    std::string price = valueOf(line, "ProdusPretUnitar");
    if (!includesVat && quantity != Amount()) {
        price =
            AmountText::plain(AmountText::read(valueOf(line, "ProdusValoareFaraTVA")) / quantity);
    } else {
        price = AmountText::plain(AmountText::read(price));
    }
    if (reverse) quantity = -quantity;
    editor.setProdus(reverse ? "Stornare " + name : name);
    lines.setUM(valueOf(line, "ProdusUM"));
    lines.setCantitate(AmountText::plain(quantity));
    lines.setPretIncTVA(includesVat);
    if (lines.platitorTVA()) lines.selectCotaTVA(valueOf(line, "ProdusCotaTVA"));
    lines.setPretUM(price);
    lines.Adauga(LinesModel::Source::Made);
}

}  // namespace

DerivedDocuments::DerivedDocuments(Database& db, DocumentEditor& editor, Prompter& prompter)
    : db_(db), editor_(editor), prompter_(prompter) {}

bool DerivedDocuments::cmdStorno_Click(std::int64_t sourceId, std::string_view strTipDocument) {
    const auto source = DocumentStore(db_).find(sourceId);
    if (!source) return false;
    const Columns& document = source->document;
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
        nomenclatorClient = ClientStore(db_).byId(std::stoll(valueOf(document, "ClientID")));
    } catch (const std::exception&) {
        // No client row, or none readable: the document's own copy stands in below.
        nomenclatorClient.reset();
    }
    if (nomenclatorClient) {
        client.setName(nomenclatorClient->ClientNume);
    } else {
        // A document written without the client nomenclator refers to no client row: its
        // own copy of the client's data is the client.
        client.setName(valueOf(document, "ClientNume"));
        copyClientDetails(document, client.details());
    }

    takeClientOrigin(db_, sourceId, client.details());

    for (const Columns& line : source->lines) addLine(editor_, line, reversal);
    if (productsKept) products.setKept(true);
    if (reversal) editor_.registration().setReversedInvoice(sourceId);
    return true;
}

bool DerivedDocuments::Modifica(std::int64_t documentId) {
    const auto stored = DocumentStore(db_).find(documentId);
    if (!stored) return false;
    const Columns& document = stored->document;
    const std::string type = valueOf(document, "TipDocument");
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
    editor_.series().loadForModification(documentId, type, valueOf(document, "SerieDocument"),
                                         valueOf(document, "NumarDocument"));

    ProductSection& products = editor_.parties().product();
    const bool productsKept = products.kept();
    if (productsKept) products.setKept(false);
    for (const Columns& line : stored->lines) addLine(editor_, line, false);
    if (productsKept) products.setKept(true);

    // The stored header wins over what matching the names brought.
    editor_.registration().setAvizNr(valueOf(document, "AvizNr"));
    PartiesModel& parties = editor_.parties();
    if (const auto date = StoredDate::parse(valueOf(document, "DataDocument"))) {
        parties.dates().setDocumentDate(*date);
    }
    if (const auto due = StoredDate::parse(valueOf(document, "ScadentaDocument"))) {
        parties.dates().setDueDate(*due);
    }
    ClientSection& client = parties.client();
    client.setName(valueOf(document, "ClientNume"));
    copyClientDetails(document, client.details());
    takeClientOrigin(db_, documentId, client.details());
    parties.issuer().setName(valueOf(document, "EmitentNume"));
    parties.issuer().setCNP(valueOf(document, "EmitentCNP"));
    parties.delegate().setName(valueOf(document, "DelegatNume"));
    parties.delegate().setCI(valueOf(document, "DelegatCI"));
    parties.delegate().setAuto(valueOf(document, "DelegatAuto"));
    const std::string observations = valueOf(document, "Observatii");
    parties.observations().setText(observations.empty() ? "observatii:" : observations);
    editor_.vatOnCollection().load(document);
    const std::string total = valueOf(document, "TotalValoareValuta_Ron");
    editor_.lines().restoreTotals(valueOf(document, "ProdusTotalValoare"),
                                  valueOf(document, "ProdusTotalTVA"),
                                  total.empty() ? valueOf(document, "ProdusTotalGENERAL") : total);
    return true;
}

}  // namespace quorint
