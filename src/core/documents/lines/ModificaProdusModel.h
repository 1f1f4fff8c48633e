#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/documents/lines/LinesModel.h"

namespace quorint {

// The line edit window (`frmModificaProdus`, "Modifica produs"): one line of the editor's list
// taken back into fields, recomputed as the entry row is, and written back.
class ModificaProdusModel {
  public:
    static constexpr std::size_t kNameMaxCharacters = 250;

    // The edit of line `row` of `lines`.
    ModificaProdusModel(LinesModel& lines, std::size_t row);

    // Each change recomputes value and VAT; setProdus answers true when it cut the name.
    bool setProdus(std::string_view name);
    void setUM(std::string_view unit);
    void setCantitate(std::string_view quantity);
    void setPretUM(std::string_view price);
    void setPretIncTVA(bool includesVat);
    // An item of the editor's rate combo; a position past it does nothing.
    void selectCotaTVA(std::size_t index);

    // "Modifica": checks the fields as "Adauga" does and writes the line back. When it is
    // done the window closes.
    LinesModel::Outcome Modifica();
    // "Sterge": the editor's removal of the line, with its question. True when removed.
    bool Sterge();

    bool platitorTVA() const { return lines_.platitorTVA(); }
    const std::string& cboProdus() const { return name_; }
    const std::string& txtUM() const { return unit_; }
    const std::string& txtCantitate() const { return quantity_; }
    const std::string& txtPretUM() const { return price_; }
    bool pretIncTVA() const { return includesVat_; }
    // The rate item of the line, which may be one the rate list no longer offers.
    const std::string& cboCotaTVA() const { return rateItem_; }
    const std::string& txtValoare() const { return value_; }
    const std::string& txtValoareTVA() const { return vat_; }
    std::string_view lblValoare() const { return lines_.lblValoare(); }
    // The window is shorter without the VAT fields.
    int heightTwips() const;

  private:
    void recompute();

    LinesModel& lines_;
    std::size_t row_;

    std::string name_;
    std::string unit_;
    std::string quantity_;
    std::string price_;
    bool includesVat_ = false;
    std::string rateItem_;
    std::string value_;
    std::string vat_;
};

}  // namespace quorint
