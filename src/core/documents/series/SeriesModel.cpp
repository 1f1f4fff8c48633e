/*
 * Holds the editor's document type, its series list, the selected series and the number on screen.
 * An entry point resets this state through open, which lists the series of the type's series type.
 * Populeaza_cboSerieDocument selects the marked series, or else the first one, and passes it to
 * cboSerieDocument_Click; that click asks SeriesNumbering for the next number and moves the active
 * mark inside a transaction. When the type has no series, the user is asked to define one, and
 * open reports the answer in Opening. A document loaded for modification keeps its stored series
 * and number, and the save then uses takeNumber, numberHeldByAnother and raiseSeriesCounter.
 */
#include "core/documents/series/SeriesModel.h"

#include <algorithm>
#include <stdexcept>

#include "core/documents/series/DocumentTypes.h"
#include "core/foundation/storage/Transaction.h"
#include "core/platform/Prompter.h"

namespace quorint {

SeriesModel::SeriesModel(Database& db, Prompter& prompter)
    : db_(db), prompter_(prompter), seriesStore_(db), numbering_(db) {}

SeriesModel::Opening SeriesModel::Mnu_factura_proforma_Click() {
    return open(DocumentTypes::kProforma, std::nullopt);
}

SeriesModel::Opening SeriesModel::Mnu_aviz_Click() {
    return open(DocumentTypes::kAviz, std::nullopt);
}

SeriesModel::Opening SeriesModel::Mnu_factura_Click() {
    return open(DocumentTypes::kFactura, std::nullopt);
}

SeriesModel::Opening SeriesModel::Mnu_factura_dupa_proforma_Click() {
    return open(DocumentTypes::kFactura, std::string(DocumentTypes::kProforma));
}

SeriesModel::Opening SeriesModel::Mnu_factura_dupa_aviz_Click() {
    return open(DocumentTypes::kFactura, std::string(DocumentTypes::kAviz));
}

SeriesModel::Opening SeriesModel::Mnu_factura_storno_Click() {
    return open(DocumentTypes::kFacturaStorno, std::string(DocumentTypes::kFactura));
}

SeriesModel::Opening SeriesModel::open(const std::string& type,
                                       const std::optional<std::string>& sourceType) {
    // Each opening starts a new document, and definitionAgreed_ is cleared first, so a Yes given
    // at an earlier opening cannot ask for a series definition now.
    addNewDocument_ = true;
    documentToModify_ = 0;
    seriesEnabled_ = true;
    numberEditable_ = false;
    documentType_ = type;
    title_ = DocumentTypes::titleOf(type);
    definitionAgreed_ = false;
    // Each type the six entry points pass maps to a series type, so the optional always holds a
    // value here.
    Populeaza_cboSerieDocument(*DocumentTypes::seriesTypeOf(type));

    Opening opening;
    if (definitionAgreed_) opening.defineSeriesOfType = currentSeriesType();
    // The source is chosen only when the editor opens or the user agreed to define a series; after
    // a No with no series defined, nothing follows.
    if (sourceType && (openFrames_ || definitionAgreed_)) opening.sourceSelection = sourceType;
    opening.showEditor = openFrames_;
    return opening;
}

void SeriesModel::Populeaza_cboSerieDocument(const std::string& seriesType) {
    // Clearing first means that a failed read leaves no series or number from the previous type.
    seriesItems_.clear();
    selectedIndex_ = -1;
    number_.clear();
    seriesId_ = 0;
    try {
        for (const DocumentSeriesRow& row : seriesStore_.all()) {
            if (row.FurnizorTipDocument != seriesType) continue;
            seriesItems_.push_back(row.FurnizorSerieDocument);
            // Several marks come only from data made elsewhere: the last one wins.
            if (row.FurnizorSerieActiva == "activ") {
                selectedIndex_ = static_cast<int>(seriesItems_.size()) - 1;
            }
        }
    } catch (const std::runtime_error&) {
        // The combo stays empty; the check below then offers to define a series.
    }
    // A type whose active series was deleted would otherwise open with no series and no
    // number, and a document could be registered without either.
    if (selectedIndex_ < 0 && !seriesItems_.empty()) selectedIndex_ = 0;
    // Selecting the series proposes its number and makes it the active series.
    if (selectedIndex_ >= 0) cboSerieDocument_Click(selectedIndex_);
    // Runs even after a series was selected, because it is what sets openFrames_ and so decides
    // whether the editor opens.
    Verifica_existenta_serie_Document();
}

void SeriesModel::cboSerieDocument_Click(int index) {
    if (index < 0 || index >= static_cast<int>(seriesItems_.size())) {
        throw std::out_of_range("no such series in the list");
    }
    selectedIndex_ = index;
    const auto seriesType = currentSeriesType();
    // A type outside the mapping has nothing to number or mark.
    if (!seriesType) return;
    // The number is proposed before the mark is written; a failed write further on still leaves
    // the number and seriesId_ on screen.
    Incrementeaza_txtNrDocument(*seriesType);
    try {
        // Opening the editor on the series already marked writes nothing, so it takes no
        // write lock on a file other installations share.
        if (seriesId_ > 0 && seriesStore_.activeIds(*seriesType) == std::vector{seriesId_}) return;
        // The mark moves as one: a failure never leaves the type without its active series.
        Transaction transaction(db_);
        // When the marks cannot be cleared, this returns before commit, and the chosen series is
        // not marked.
        if (!Sterge_Serii_Active_Documente()) return;
        if (seriesId_ > 0) seriesStore_.markActive(seriesId_);
        transaction.commit();
    } catch (const std::runtime_error&) {
        // The choice is not remembered; the marks stay as they were.
    }
}

void SeriesModel::Incrementeaza_txtNrDocument(const std::string& seriesType) {
    try {
        // The proposal is the series' highest stored number plus one, or the series counter while
        // the series has no document.
        const SeriesNumbering::Next next = numbering_.next(seriesType, selectedSeries());
        number_ = next.number;
        seriesId_ = next.seriesId;
    } catch (const std::runtime_error&) {
        number_.clear();
        seriesId_ = 0;
    }
}

bool SeriesModel::Verifica_existenta_serie_Document() {
    const auto seriesType = currentSeriesType();
    bool found = false;
    try {
        // With no series type the && short-circuits, so the type counts as having no series and
        // the prompt follows.
        found = seriesType && seriesStore_.hasSeriesOfType(*seriesType);
    } catch (const std::runtime_error&) {
        found = false;
    }
    openFrames_ = found;
    if (!found) {
        // This is the only place definitionAgreed_ becomes true; open reads it right after
        // populating.
        definitionAgreed_ =
            prompter_.askYesNo(MessageIcon::Question,
                               "Nu ati definit inca o serie pentru acest tip de document.\r\n"
                               "Vreti sa definiti una acum ?",
                               "Serie document nedefinita");
    }
    return found;
}

bool SeriesModel::Sterge_Serii_Active_Documente() {
    const auto seriesType = currentSeriesType();
    if (!seriesType) return false;
    try {
        seriesStore_.clearActive(*seriesType);
    } catch (const std::runtime_error&) {
        return false;
    }
    return true;
}

void SeriesModel::loadForModification(std::int64_t id, const std::string& type,
                                      const std::string& series, const std::string& number) {
    // Modification mode: seriesEnabled_ is left as the last opening set it.
    addNewDocument_ = false;
    documentToModify_ = id;
    numberEditable_ = false;
    documentType_ = type;
    title_ = DocumentTypes::titleOf(type);
    // Populating also selects the active series and proposes a number for it; that number is
    // replaced below by the stored one.
    if (const auto seriesType = currentSeriesType()) Populeaza_cboSerieDocument(*seriesType);
    // The stored series is looked for by exact name among the listed ones.
    const auto listed = std::find(seriesItems_.begin(), seriesItems_.end(), series);
    if (listed != seriesItems_.end()) {
        // Clicking it makes the document's series the active one and sets seriesId_ from that
        // series' row.
        cboSerieDocument_Click(static_cast<int>(listed - seriesItems_.begin()));
    } else {
        // Its series was deleted since: the document keeps it, and the marks of the series
        // that remain stay as they are.
        seriesItems_.push_back(series);
        selectedIndex_ = static_cast<int>(seriesItems_.size()) - 1;
        // With seriesId_ 0, raiseSeriesCounter leaves every counter as it is.
        seriesId_ = 0;
    }
    // The stored number replaces the one proposed while populating.
    number_ = number;
}

std::string SeriesModel::takeNumber() {
    const auto seriesType = currentSeriesType();
    if (!seriesType) throw std::logic_error("only a numbered type is registered");
    // SeriesNumbering throws outside a transaction; number_ takes the result, so the screen shows
    // the number actually stored.
    number_ = numbering_.freeNumber(*seriesType, selectedSeries(), number_);
    return number_;
}

bool SeriesModel::numberHeldByAnother() {
    const auto seriesType = currentSeriesType();
    if (!seriesType) throw std::logic_error("only a numbered type is registered");
    // Excluding documentToModify_ keeps the modified document from counting as a holder of its own
    // number.
    return numbering_.heldByAnother(*seriesType, selectedSeries(), number_, documentToModify_);
}

// The counter becomes the number's value plus one: "0012" sets it to 13. With seriesId_ 0, nothing
// is written.
void SeriesModel::raiseSeriesCounter() { numbering_.raiseCounter(seriesId_, number_); }

std::optional<SeriesModel::Balloon> SeriesModel::txtNrDocument_MouseMove() const {
    // A new document's number comes from the series, so the hint appears only while modifying.
    if (addNewDocument_) return std::nullopt;
    return Balloon{"Dublu click pentru editare !",
                   "Nu este recomandat sa modificati seriile facturilor !"};
}

void SeriesModel::txtNrDocument_DblClick() {
    if (!addNewDocument_) numberEditable_ = true;
}

bool SeriesModel::txtNrDocument_LostFocus(const std::string& text) {
    // While the box is locked, its text is ignored and the focus is free to leave.
    if (!numberEditable_) return true;
    numberEditable_ = false;
    // The text is kept even when empty; the refusal only sends the focus back.
    number_ = text;
    if (!text.empty()) return true;
    prompter_.showMessage(MessageIcon::Error, "Introduceti numarul documentului !", "Quorint");
    return false;
}

std::string SeriesModel::selectedSeries() const {
    // With no series selected, the name is empty.
    if (selectedIndex_ < 0) return {};
    return seriesItems_[static_cast<std::size_t>(selectedIndex_)];
}

std::optional<std::string> SeriesModel::currentSeriesType() const {
    return DocumentTypes::seriesTypeOf(documentType_);
}

}  // namespace quorint
