#pragma once

#include <string>
#include <string_view>

namespace quorint {

// The dialog after a new document or receipt is stored (frmMesajCustom): the PDF and the
// e-mail are produced from here, as many times as the user likes, until "Inchide".
class MesajCustomModel {
  public:
    static constexpr std::string_view kCaption = "Documentul a fost inregistrat !";
    static constexpr std::string_view kNote =
        "Documentul poate fi accesat si ulterior in sectiunea Rapoarte !";
    static constexpr std::string_view kPdfCaption = "Genereaza PDF   ";
    static constexpr std::string_view kEmailCaption = "Transmite email   ";
    static constexpr std::string_view kCloseCaption = "Inchide   ";

    // What the dialog was opened for (strDocumentPtGenerat).
    static constexpr std::string_view kProformaAvizFactura = "ProfAvzFact";
    static constexpr std::string_view kChitanta = "Chitanta";

    enum class Button { GenereazaPdf, TransmiteEmail, Inchide };

    // What the window does for a button. The document actions run on the newest row of the
    // reports window's document list, on the tab of the document's type; the receipt actions
    // on the newest collection.
    enum class Next {
        DocumentPdf,
        DocumentEmail,
        ReceiptPdf,
        ReceiptEmail,
        Close,
    };

    explicit MesajCustomModel(std::string strDocumentPtGenerat);

    Next click(Button button) const;

    const std::string& strDocumentPtGenerat() const { return generated_; }

  private:
    std::string generated_;
};

}  // namespace quorint
