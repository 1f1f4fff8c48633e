#include "core/documents/editor/DocumentEditor.h"

#include "core/documents/series/DocumentTypes.h"

namespace quorint {

DocumentEditor::DocumentEditor(Database& db, const Clock& clock, Prompter& prompter)
    : series_(db, prompter),
      parties_(db, clock, prompter),
      lines_(db, prompter),
      registration_(db, prompter, series_, parties_, lines_) {}

std::optional<DocumentEditor::EntryPoint> DocumentEditor::entryPointOf(std::string_view type) {
    if (type == DocumentTypes::kFactura) return EntryPoint::Mnu_factura;
    if (type == DocumentTypes::kProforma) return EntryPoint::Mnu_factura_proforma;
    if (type == DocumentTypes::kAviz) return EntryPoint::Mnu_aviz;
    return std::nullopt;
}

void DocumentEditor::Populeaza_Furnizor() { parties_.Populeaza_Furnizor(); }

SeriesModel::Opening DocumentEditor::open(EntryPoint entry) {
    SeriesModel::Opening opening;
    switch (entry) {
        case EntryPoint::Mnu_factura_proforma:
            opening = series_.Mnu_factura_proforma_Click();
            break;
        case EntryPoint::Mnu_aviz:
            opening = series_.Mnu_aviz_Click();
            break;
        case EntryPoint::Mnu_factura:
            opening = series_.Mnu_factura_Click();
            break;
        case EntryPoint::Mnu_factura_dupa_proforma:
            opening = series_.Mnu_factura_dupa_proforma_Click();
            break;
        case EntryPoint::Mnu_factura_dupa_aviz:
            opening = series_.Mnu_factura_dupa_aviz_Click();
            break;
        case EntryPoint::Mnu_factura_storno:
            opening = series_.Mnu_factura_storno_Click();
            break;
    }
    parties_.open();
    registration_.setAvizNr({});
    lines_.Deschide();
    return opening;
}

bool DocumentEditor::setProdus(std::string_view name) {
    const bool cut = lines_.setProdus(name);
    ProductSection& product = parties_.product();
    if (!product.kept()) return cut;
    product.setName(lines_.cboProdus(), currencyCaption(), lines_.platitorTVA());
    const ProductSection::Offer& offer = product.offer();
    lines_.setUM(offer.UM);
    lines_.setPretUM(offer.PretUnitar);
    if (offer.includeVat) lines_.setPretIncTVA(*offer.includeVat == "da");
    if (offer.rateItem) lines_.selectCotaTVA(*offer.rateItem);
    return cut;
}

RegistrationModel::Outcome DocumentEditor::cmdInregistrare_Click() {
    const RegistrationModel::Outcome outcome = registration_.cmdInregistrare_Click();
    if (outcome.done) {
        registration_.setAvizNr({});
        lines_.Deschide();
    }
    return outcome;
}

}  // namespace quorint
