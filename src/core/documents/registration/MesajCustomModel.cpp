/*
 * Decides what the post-save dialog does for each button, depending on whether it follows a
 * document or a receipt; `Inchide` closes the dialog in both cases.
 */
#include "core/documents/registration/MesajCustomModel.h"

#include <stdexcept>
#include <utility>

namespace quorint {

MesajCustomModel::MesajCustomModel(std::string strDocumentPtGenerat)
    : generated_(std::move(strDocumentPtGenerat)) {
    // Any other purpose throws at construction, so `click` only ever sees one of the two known
    // values.
    if (generated_ != kProformaAvizFactura && generated_ != kChitanta) {
        throw std::logic_error("the post-save dialog follows a document or a receipt");
    }
}

MesajCustomModel::Next MesajCustomModel::click(Button button) const {
    const bool receipt = generated_ == kChitanta;
    switch (button) {
        case Button::GenereazaPdf:
            return receipt ? Next::ReceiptPdf : Next::DocumentPdf;
        case Button::TransmiteEmail:
            return receipt ? Next::ReceiptEmail : Next::DocumentEmail;
        case Button::Inchide:
            return Next::Close;
    }
    // Reached only for a `Button` value outside its enumerators, such as one cast from an integer.
    throw std::logic_error("unknown button");
}

}  // namespace quorint
