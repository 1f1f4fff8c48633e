/*
 * Holds the VAT-on-collection state of the invoice editor: the tick box, two date boxes with their
 * dates, and the advance values. open or load fill this state, and then Checkbox_Tva_La_Incasare
 * decides what is visible from the document type and the supplier row. columns() turns only what
 * is visible into the values registration stores. The tick box choice is also saved to the company
 * settings through SetariStore.
 */
#include "core/documents/advance/TvaLaIncasareSection.h"

#include <stdexcept>

#include "core/configuration/SetariStore.h"
#include "core/configuration/SupplierStore.h"
#include "core/text/AmountText.h"

namespace quorint {

TvaLaIncasareSection::TvaLaIncasareSection(Database& db) : db_(db) {}

void TvaLaIncasareSection::open(std::string_view documentType) {
    try {
        // A failed settings read leaves the box unticked.
        ticked_ = SetariStore(db_).loadFacturaCuTvaLaIncasare();
    } catch (const std::runtime_error&) {
        ticked_ = false;
    }
    Checkbox_Tva_La_Incasare(documentType);
}

void TvaLaIncasareSection::Checkbox_Tva_La_Incasare(std::string_view documentType) {
    documentType_ = documentType;
    // The prefix check is case-sensitive: "Factura storno" passes and "factura" does not.
    if (!documentType.starts_with("Factura")) {
        // For any other type, columns() later yields only FacturaCuTvaLaIncasare as false.
        checkVisible_ = avansVisible_ = frameVisible_ = false;
        return;
    }
    // Both supplier flags are stored inverted: false marks a payer and a company under VAT
    // on collection; a flag never set is neither.
    bool payer = false;
    bool onCollection = false;
    try {
        const SupplierRow supplier = SupplierStore(db_).load();
        payer = supplier.FurnizorPlatitorTVA == false;
        onCollection = supplier.FurnizorTvaLaIncasare == false;
    } catch (const std::runtime_error&) {
        // Read as a supplier without VAT on collection: the dates alone are offered.
    }
    // The tick box and "Avans" need both flags, while the frame with its dates shows for every
    // invoice type.
    checkVisible_ = avansVisible_ = payer && onCollection;
    frameVisible_ = true;
}

void TvaLaIncasareSection::Clear_variabile_frmAvansTvaLaIncasare() {
    // strCotaTVA stays, so the next Deschide still preselects the rate.
    advance_.strBazaIncasata.clear();
    advance_.strTvaIncasat.clear();
}

void TvaLaIncasareSection::resetDates(Date documentDate, Date dueDate) {
    dataAvans_ = documentDate;
    dataLivrare_ = dueDate;
    // With both boxes unticked, columns() writes neither date.
    checkDataAvans_ = false;
    checkDataLivrare_ = false;
}

void TvaLaIncasareSection::setFacturaCuTvaLaIncasare(bool ticked) {
    // Set before saving, so a failed save still keeps the choice in this editor. The visibility
    // check then reruns with the type last given.
    ticked_ = ticked;
    try {
        SetariStore(db_).saveFacturaCuTvaLaIncasare(ticked);
    } catch (const std::runtime_error&) {
        // Then simply not remembered for the next editor.
    }
    Checkbox_Tva_La_Incasare(documentType_);
}

void TvaLaIncasareSection::load(const DocumentRow& document) {
    // Columns never set read as unticked.
    ticked_ = document.FacturaCuTvaLaIncasare.value_or(false);
    checkDataAvans_ = document.FTLIcheckDataAvans.value_or(false);
    checkDataLivrare_ = document.FTLIcheckDataLivrare.value_or(false);
    // A stored date that does not parse leaves the date already in the section.
    if (document.FTLIDataAvans && document.FTLIDataAvans->date()) {
        dataAvans_ = *document.FTLIDataAvans->date();
    }
    if (document.FTLIDataLivrare && document.FTLIDataLivrare->date()) {
        dataLivrare_ = *document.FTLIDataLivrare->date();
    }
    const auto amount = [](const std::optional<ColumnAmount>& column) {
        return AmountText::plain(column ? column->amount() : Amount());
    };
    // A missing or empty rate becomes "0%". A missing base or VAT becomes the plain text of zero.
    const bool rated = document.FTLICotaTVA && !document.FTLICotaTVA->empty();
    advance_ = {rated ? document.FTLICotaTVA->text() : "0%", amount(document.FTLIAvansBazaIncasat),
                amount(document.FTLIAvansTvaIncasat)};
    // Run last, so what is offered follows the supplier's current settings rather than those in
    // force when the document was written.
    Checkbox_Tva_La_Incasare(document.TipDocument);
}

TvaLaIncasareSection::Columns TvaLaIncasareSection::columns() const {
    Columns columns;
    // A ticked box counts only while it is shown. With a supplier not under VAT on collection,
    // false is stored.
    columns.FacturaCuTvaLaIncasare = checkVisible_ && ticked_;
    // With the frame hidden, the checks, dates and advance keep their defaults.
    if (!frameVisible_) return columns;
    columns.FTLIcheckDataAvans = checkDataAvans_;
    columns.FTLIcheckDataLivrare = checkDataLivrare_;
    // A date that was set but whose box is unticked is not written.
    if (checkDataAvans_) columns.FTLIDataAvans = dataAvans_;
    if (checkDataLivrare_) columns.FTLIDataLivrare = dataLivrare_;
    // The advance values go out whenever the frame is shown, even when the tick box is hidden.
    columns.advance = advance_;
    return columns;
}

}  // namespace quorint
