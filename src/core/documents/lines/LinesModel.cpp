/*
 * Keeps a document's lines and totals as text, formatted with the value and quantity patterns of
 * the settings. Deschide must run first: it reads the payer status, the rate items and the
 * remembered choices from the database. The entry-row setters feed LineArithmetic for the live
 * value and VAT boxes. Adauga and Modifica check a line, then hand it to place. place builds a
 * candidate list, has totalsOf re-format and sum it, and commits the candidate only when no sum
 * overflows. Verifica_TVA_Multiplu then derives the VAT mode and header from the committed lines.
 * The Prompter shows every refusal.
 */
#include "core/documents/lines/LinesModel.h"

#include <algorithm>
#include <stdexcept>

#include "core/configuration/SetariStore.h"
#include "core/configuration/SupplierStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/documents/lines/CharacterLimit.h"
#include "core/documents/lines/LineArithmetic.h"
#include "core/documents/lines/VatRateItem.h"
#include "core/platform/Prompter.h"
#include "core/text/AmountText.h"
#include "core/text/AsciiText.h"
#include "core/text/KeyFilter.h"
#include "core/text/SplitRows.h"

namespace quorint {

namespace {

// The pattern used when the settings give none, and before any settings are read.
constexpr std::string_view kDefaultPattern = "0.00";
constexpr std::string_view kInvalidNumbers = "Introduceti numere valide !";
constexpr std::string_view kDefaultTitle = "Quorint";
constexpr std::string_view kMoreDecimals =
    "Numarul de zecimale se alege in Configurare, la \"Zecimale\".";

// Text made only of blanks counts as empty.
bool blank(std::string_view text) { return AsciiText::trimBlanks(text).empty(); }

// A total being corrected may hold a number, or the start of one that is still being typed.
bool numberOrStartOfOne(std::string_view text) {
    const std::string_view trimmed = AsciiText::trimBlanks(text);
    // A sign or a point alone, or the two together, is a number not yet finished, so it is
    // accepted.
    if (trimmed.empty() || trimmed == "-" || trimmed == "." || trimmed == "-.") return true;
    std::string candidate(trimmed);
    // A trailing point, as in "12.", gets a zero so the text parses as 12.0.
    if (candidate.back() == '.') candidate += '0';
    try {
        // Text that makes parse throw either of the two caught exceptions is not a number.
        Amount::parse(candidate);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    } catch (const std::out_of_range&) {
        return false;
    }
}

}  // namespace

LinesModel::LinesModel(Database& db, Prompter& prompter) : db_(db), prompter_(prompter) {}

void LinesModel::Deschide() {
    // The defaults are set first, so any read below that fails leaves a new company's state rather
    // than the previous document's.
    payer_ = true;
    rateItems_.clear();
    rateIndex_.reset();
    includesVat_ = false;
    // A default-constructed settings row puts the patterns through the same rule a loaded row goes
    // through.
    usePatterns({});
    try {
        // Stored inverted: false marks a payer, and a supplier never configured is not one.
        payer_ = SupplierStore(db_).load().FurnizorPlatitorTVA == false;
    } catch (const std::runtime_error&) {
        // Taken as the payer a new company is.
    }
    try {
        for (const VatRateRow& rate : VatRateStore(db_).list()) {
            // Each rate becomes its display text; the settings and the lines carry these texts and
            // are matched against them exactly.
            rateItems_.push_back(VatRateItem::text(rate));
        }
    } catch (const std::runtime_error&) {
        // An empty rate list: a payer's lines then wait for the rates to be configured.
        rateItems_.clear();
    }
    try {
        const SetariRow settings = SetariStore(db_).load();
        includesVat_ = settings.PretUnitarIncExcTVA == true;
        // The remembered rate is restored only while it is still one of the items. Otherwise no
        // rate is chosen, and a payer's Adauga asks for one.
        const auto remembered =
            std::find(rateItems_.begin(), rateItems_.end(), settings.DenumireSelectieTVA);
        if (remembered != rateItems_.end()) {
            rateIndex_ = static_cast<std::size_t>(remembered - rateItems_.begin());
        }
    } catch (const std::runtime_error&) {
        // Prices without VAT and no rate chosen, as in a new company.
    }
    // The list is emptied before the totals run, so the totals become the formatted sums of no
    // lines, and the mode is taken from the empty list.
    lines_.clear();
    correcting_.reset();
    clearEntryRow();
    Totaluri_listview();
    Verifica_TVA_Multiplu();
}

bool LinesModel::setProdus(std::string_view name) {
    CharacterLimit::Result limited = CharacterLimit::apply(name, kNameMaxCharacters);
    // The name takes no part in the arithmetic, so nothing is recomputed here.
    name_ = std::move(limited.text);
    return limited.cut;
}

void LinesModel::setUM(std::string_view unit) {
    unit_ = CharacterLimit::apply(unit, kUnitMaxCharacters).text;
}

void LinesModel::setCantitate(std::string_view quantity) {
    quantity_ = CharacterLimit::apply(quantity, kNumberMaxCharacters).text;
    recompute();
}

void LinesModel::setPretUM(std::string_view price) {
    price_ = CharacterLimit::apply(price, kNumberMaxCharacters).text;
    recompute();
}

void LinesModel::setPretIncTVA(bool includesVat) {
    // Only a change is written: lines copied one after another repeat the same choice.
    const bool changed = includesVat != includesVat_;
    includesVat_ = includesVat;
    // Recomputes before writing, so the boxes follow the choice even when saving the settings
    // fails.
    recompute();
    if (changed) rememberVatChoice();
}

void LinesModel::selectCotaTVA(std::size_t index) {
    // A position past the rate list is ignored silently.
    if (index >= rateItems_.size()) return;
    // True also when no rate was chosen yet, since an empty optional differs from any index.
    const bool changed = rateIndex_ != index;
    rateIndex_ = index;
    recompute();
    if (changed) rememberVatChoice();
}

bool LinesModel::selectCotaTVA(std::string_view item) {
    const auto found = std::find(rateItems_.begin(), rateItems_.end(), item);
    if (found == rateItems_.end()) return false;
    selectCotaTVA(static_cast<std::size_t>(found - rateItems_.begin()));
    return true;
}

bool LinesModel::acceptsKey(NumericBox box, char32_t key, std::size_t caret) const {
    switch (box) {
        case NumericBox::txtCantitate:
            return KeyFilter::acceptNumeric(key, quantity_, caret);
        case NumericBox::txtPretUM:
            return KeyFilter::acceptNumeric(key, price_, caret);
        case NumericBox::txtTotalValoare:
            // A total takes keys only while that total is the one being corrected. For example,
            // while txtTotalTVA is corrected, a key for txtTotalValoare is refused.
            return correcting_ == Total::txtTotalValoare &&
                   KeyFilter::acceptNumeric(key, totals_.value, caret);
        case NumericBox::txtTotalTVA:
            return correcting_ == Total::txtTotalTVA &&
                   KeyFilter::acceptNumeric(key, totals_.vat, caret);
        case NumericBox::txtTotalGENERAL:
            return correcting_ == Total::txtTotalGENERAL &&
                   KeyFilter::acceptNumeric(key, totals_.general, caret);
    }
    // Reached only for a value outside the enumerators.
    return false;
}

LinesModel::Outcome LinesModel::Adauga(Source source) {
    // The field checks come first, so a refused line shows one message and sets one focus.
    const Outcome checked = checkLine(name_, quantity_, price_, source);
    if (!checked.done) return checked;
    // A non-payer's lines need no rate.
    if (payer_ && !rateIndex_) {
        prompter_.showMessage(MessageIcon::Information, "Selectati cota TVA !", "Cota TVA");
        return Outcome{false, Field::cboCotaTVA};
    }
    // Counts the printed rows of the lines already in the list, each name split as it prints.
    if (printedRows() >= kMaxPrintedRows) {
        prompter_.showMessage(
            MessageIcon::Information,
            "Ati introdus numarul maxim de articole, trebuie sa generati un alt document !",
            "Numar maxim de articole !");
        return Outcome{false, Field::None};
    }
    // A position equal to the size appends. A typed line is flagged to go into the nomenclator.
    if (!place(lines_, lines_.size(),
               {.name = name_,
                .unit = unit_,
                .quantity = quantity_,
                .price = price_,
                .rateItem = rateItemSelected(),
                .priceIncludesVat = includesVat_,
                .payer = payer_},
               source == Source::Typed)) {
        // place has already shown its message; the focus goes to the quantity.
        return Outcome{false, Field::txtCantitate};
    }
    // The entry row is cleared only after success, so a refused line keeps what the user typed.
    clearEntryRow();
    Verifica_TVA_Multiplu();
    return Outcome{true, Field::cboProdus};
}

LinesModel::Outcome LinesModel::checkLineFields(std::string_view name, std::string_view quantity,
                                                std::string_view price) {
    return checkLine(name, quantity, price, Source::Typed);
}

LinesModel::Outcome LinesModel::checkLine(std::string_view name, std::string_view quantity,
                                          std::string_view price, Source source) {
    const auto refused = [this](std::string_view text, std::string_view title, Field focus) {
        prompter_.showMessage(MessageIcon::Information, std::string(text), std::string(title));
        return Outcome{false, focus};
    };
    // A number fits when rounding it to the pattern leaves it unchanged. With "0.00", "1.234"
    // rounds to a different amount and is refused, while "1.5" fits.
    const auto fits = [](std::string_view text, const std::string& pattern) {
        const Amount typed = AmountText::read(text);
        return AmountText::rounded(typed, pattern) == typed;
    };
    // A line the program made skips only the decimal checks; the blank and zero checks still
    // apply.
    const bool typed = source == Source::Typed;
    if (blank(name)) {
        return refused("Introduceti denumirea produsului/serviciului !", "Denumire produs",
                       Field::cboProdus);
    }
    if (blank(quantity))
        return refused("Introduceti cantitatea !", "Cantitate", Field::txtCantitate);
    // The patterns are read again so the checks use the configuration of this moment.
    readPatterns();
    if (typed && !fits(quantity, quantityPattern_)) {
        return refused("Cantitatea " + std::string(AsciiText::trimBlanks(quantity)) +
                           " are mai multe zecimale decat formatul cantitatilor (" +
                           quantityPattern_ + "). " + std::string(kMoreDecimals),
                       "Cantitate", Field::txtCantitate);
    }
    // A quantity is zero also when its pattern writes it so: the line would print and store
    // 0 beside a value.
    if (AmountText::rounded(AmountText::read(quantity), quantityPattern_).isZero()) {
        return refused("Cantitatea nu poate fi zero !", "Cantitate", Field::txtCantitate);
    }
    if (blank(price)) return refused("Introduceti pretul unitar !", "Pret UM", Field::txtPretUM);
    if (typed && !fits(price, valuePattern_)) {
        return refused("Pretul unitar " + std::string(AsciiText::trimBlanks(price)) +
                           " are mai multe zecimale decat formatul valorilor (" + valuePattern_ +
                           "). " + std::string(kMoreDecimals),
                       "Pret UM", Field::txtPretUM);
    }
    return Outcome{true, Field::None};
}

bool LinesModel::Sterge(std::size_t row) {
    // A row past the list returns false without asking.
    if (row >= lines_.size()) return false;
    if (!prompter_.askYesNo(MessageIcon::Question,
                            "Stergeti \"" + lines_[row].ProdusDenumire + "\" ?",
                            "Stergere produs")) {
        return false;
    }
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(row));
    // Order matters: numbers first, then totals, then the VAT mode of the lines that remain.
    Pune_nrcrt_in_listview1();
    Totaluri_listview();
    Verifica_TVA_Multiplu();
    return true;
}

bool LinesModel::Modifica(std::size_t row, const LineArithmetic::Entry& edited) {
    if (row >= lines_.size()) return false;
    // place works on a copy, so a refused edit leaves lines_ as it was.
    std::vector<DocumentLine> others = lines_;
    // The rebuilt line keeps the nomenclator flag of the line it replaces.
    const bool intoNomenclator = lines_[row].intoNomenclator;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(row));
    // The line is reinserted at its old row.
    if (!place(std::move(others), row, edited, intoNomenclator)) return false;
    Verifica_TVA_Multiplu();
    return true;
}

void LinesModel::placeLastUnder(std::size_t row) {
    // With lines A, B, C and row 0, the list becomes A, C, B. A row that is already the last or
    // beyond it changes nothing.
    if (lines_.size() < 2 || row + 1 >= lines_.size()) return;
    DocumentLine last = std::move(lines_.back());
    lines_.pop_back();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(row + 1), std::move(last));
    Pune_nrcrt_in_listview1();
}

void LinesModel::Pune_nrcrt_in_listview1() {
    // The numbers are 1-based strings, rewritten in list order.
    for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i].NrCrt = std::to_string(i + 1);
}

void LinesModel::Totaluri_listview() {
    readPatterns();
    // totalsOf rewrites cells, so it works on a copy. An overflow then leaves both the list and
    // the totals as they were. Success replaces any hand-corrected totals.
    std::vector<DocumentLine> formatted = lines_;
    if (std::optional<Totals> totals = totalsOf(formatted)) {
        lines_ = std::move(formatted);
        totals_ = std::move(*totals);
    }
}

void LinesModel::Verifica_TVA_Multiplu() {
    // The header stays hidden unless a branch below sets it; an empty payer list returns while it
    // is hidden.
    headerVisible_ = false;
    if (!payer_) {
        mode_ = VatMode::NonPayer;
        header_ = "Neplatitor TVA";
    } else if (lines_.empty()) {
        mode_ = VatMode::SingleRate;
        header_.clear();
        return;
    } else {
        const std::string& first = lines_.front().ProdusCotaTVA;
        // The rate texts are compared exactly: two lines whose texts differ give MultipleRates.
        const bool single = std::all_of(lines_.begin(), lines_.end(), [&](const DocumentLine& l) {
            return l.ProdusCotaTVA == first;
        });
        mode_ = single ? VatMode::SingleRate : VatMode::MultipleRates;
        header_ = single ? "Cota TVA: " + first : "Cota TVA: Multipla";
    }
    headerVisible_ = true;
}

bool LinesModel::beginCorrection(Total total) {
    // An empty list has no totals to correct.
    if (lines_.empty()) return false;
    correcting_ = total;
    return true;
}

void LinesModel::endCorrection() { correcting_.reset(); }

void LinesModel::restoreTotals(std::string value, std::string vat, std::string general) {
    totals_ = {std::move(value), std::move(vat), std::move(general)};
}

void LinesModel::setTotalText(Total total, std::string_view text) {
    // Text for a total that is not being corrected is ignored.
    if (correcting_ != total) return;
    switch (total) {
        case Total::txtTotalValoare:
            totals_.value = text;
            break;
        case Total::txtTotalTVA:
            totals_.vat = text;
            break;
        case Total::txtTotalGENERAL:
            totals_.general = text;
            break;
    }
    // A partial number stays as typed. Anything else is replaced by computed totals, which also
    // discards the other hand corrections.
    if (numberOrStartOfOne(text)) return;
    Totaluri_listview();
    prompter_.showMessage(MessageIcon::Error, std::string(kInvalidNumbers),
                          std::string(kDefaultTitle));
}

const std::string& LinesModel::totalText(Total total) const {
    switch (total) {
        case Total::txtTotalValoare:
            return totals_.value;
        case Total::txtTotalTVA:
            return totals_.vat;
        case Total::txtTotalGENERAL:
            return totals_.general;
    }
    // Reached only for a value outside the enumerators.
    return totals_.general;
}

std::string LinesModel::cotaTVADocument() const {
    switch (mode_) {
        case VatMode::NonPayer:
            return "0";
        case VatMode::MultipleRates:
            return "Multipla";
        case VatMode::SingleRate:
            break;
    }
    // In single-rate mode all lines share the first line's rate; an empty list gives an empty
    // text.
    return lines_.empty() ? std::string() : lines_.front().ProdusCotaTVA;
}

std::vector<std::string_view> LinesModel::lineMenu() const {
    if (lines_.empty()) return {"Aplica discount"};
    return {"Modifica", "Sterge", "", "Aplica discount"};
}

void LinesModel::recompute() {
    const auto values = LineArithmetic::compute(
        quantity_, price_, VatRateItem::percent(rateItemSelected()), includesVat_, payer_);
    // When LineArithmetic gives no result, both boxes are blanked.
    value_ = values ? values->valoare : std::string();
    vat_ = values ? values->valoareTVA : std::string();
}

void LinesModel::readPatterns() {
    try {
        // When the settings cannot be read, the patterns in use stay.
        usePatterns(SetariStore(db_).load());
    } catch (const std::runtime_error&) {
        // The patterns in use stay.
    }
}

void LinesModel::usePatterns(const SetariRow& settings) {
    // An empty pattern field falls back to "0.00".
    valuePattern_ = settings.FormatareZecimale_Valori.empty() ? std::string(kDefaultPattern)
                                                              : settings.FormatareZecimale_Valori;
    quantityPattern_ = settings.FormatareZecimale_Cantitate.empty()
                           ? std::string(kDefaultPattern)
                           : settings.FormatareZecimale_Cantitate;
}

void LinesModel::rememberVatChoice() {
    try {
        SetariStore store(db_);
        // The row is loaded and then saved, so the other settings keep their stored values.
        SetariRow row = store.load();
        row.PretUnitarIncExcTVA = includesVat_;
        row.DenumireSelectieTVA = rateItemSelected();
        store.save(row);
    } catch (const std::runtime_error&) {
        // The choice is then simply not remembered for the next editor.
    }
}

void LinesModel::clearEntryRow() {
    name_.clear();
    unit_.clear();
    quantity_.clear();
    price_.clear();
    recompute();
}

bool LinesModel::place(std::vector<DocumentLine> candidate, std::size_t position,
                       const LineArithmetic::Entry& entry, bool intoNomenclator) {
    readPatterns();
    std::optional<Totals> totals;
    // When LineArithmetic cannot make the line, totals stays empty and the line is refused.
    if (std::optional<DocumentLine> line = LineArithmetic::line(entry)) {
        // The flag is set before insertion, so the inserted line carries it.
        line->intoNomenclator = intoNomenclator;
        candidate.insert(candidate.begin() + static_cast<std::ptrdiff_t>(position),
                         std::move(*line));
        totals = totalsOf(candidate);
    }
    if (!totals) {
        // Beyond what an amount holds a line would show and store a wrong number.
        prompter_.showMessage(MessageIcon::Error, std::string(kInvalidNumbers),
                              std::string(kDefaultTitle));
        return false;
    }
    // The list and totals are replaced only after totalsOf succeeds.
    lines_ = std::move(candidate);
    totals_ = std::move(*totals);
    Pune_nrcrt_in_listview1();
    return true;
}

int LinesModel::printedRows() const {
    int rows = 0;
    for (const DocumentLine& line : lines_) {
        // Each line adds the count of rows SplitRows gives for its name.
        rows += SplitRows::split(line.ProdusDenumire, SplitRows::kProductNameAtStart, 5).count;
    }
    return rows;
}

std::string LinesModel::rateItemSelected() const {
    // An empty text stands for no rate chosen.
    return rateIndex_ ? rateItems_[*rateIndex_] : std::string();
}

std::optional<LinesModel::Totals> LinesModel::totalsOf(std::vector<DocumentLine>& lines) const {
    try {
        Amount value;
        Amount vat;
        for (DocumentLine& line : lines) {
            // Each cell is rewritten in place with the current patterns, so a pattern change
            // reaches lines already in the list.
            line.ProdusCantitate =
                AmountText::format(AmountText::read(line.ProdusCantitate), quantityPattern_);
            line.ProdusPretUnitar =
                AmountText::format(AmountText::read(line.ProdusPretUnitar), valuePattern_);
            // The totals add the cells as they are written.
            const Amount lineValue =
                AmountText::rounded(AmountText::read(line.ProdusValoareFaraTVA), valuePattern_);
            line.ProdusValoareFaraTVA = AmountText::format(lineValue, valuePattern_);
            // A non-payer's VAT is read as it stands and is not re-formatted.
            Amount lineVat = AmountText::read(line.ProdusValoareTVA);
            // A non-payer's line has no VAT to write; it keeps its "0".
            if (payer_) {
                lineVat = AmountText::rounded(lineVat, valuePattern_);
                line.ProdusValoareTVA = AmountText::format(lineVat, valuePattern_);
            }
            value += lineValue;
            vat += lineVat;
        }
        Totals totals;
        // The general total adds the two boxes as written, so the three always agree on paper.
        const Amount shownValue = AmountText::rounded(value, valuePattern_);
        const Amount shownVat = AmountText::rounded(vat, valuePattern_);
        totals.value = AmountText::format(shownValue, valuePattern_);
        totals.vat = AmountText::format(shownVat, valuePattern_);
        // A non-payer's general total is the value alone.
        totals.general =
            AmountText::format(payer_ ? shownValue + shownVat : shownValue, valuePattern_);
        return totals;
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

}  // namespace quorint
