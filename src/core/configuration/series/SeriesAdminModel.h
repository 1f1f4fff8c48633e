#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/configuration/DocumentSeriesRow.h"

namespace quorint {

class Database;
class Prompter;

// The series tab ("Serii") of frmConfigurare: the series of each series type, added with their
// first number and deleted while no document uses them. Changes reach the file at once.
class SeriesAdminModel {
  public:
    // The choices of "Tip document:", in the order the list offers them.
    static constexpr std::array<std::string_view, 4> kTypes{"Factura", "Chitanta", "Proforma",
                                                            "Aviz"};

    enum class Focus { None, Tip, Serie, PrimulNumar };
    struct Outcome {
        bool done = false;
        Focus focus = Focus::None;
    };

    SeriesAdminModel(Database& db, Prompter& prompter);

    // Reads every series, sorted by type (series of one type in table order).
    void Populeaza();
    const std::vector<DocumentSeriesRow>& rows() const { return rows_; }

    const std::string& tip() const { return tip_; }
    const std::string& serie() const { return serie_; }
    const std::string& primulNumar() const { return primulNumar_; }
    // Choosing a type puts "1" in "Primul numar:". An empty text clears the choice.
    void setTip(std::string_view type);
    // Keeps only A-Z, a-z and 0-9, at most 45 characters.
    void setSerie(std::string_view text);
    // Keeps only the digits, at most 6.
    void setPrimulNumar(std::string_view text);

    // "Adauga": the checks and messages, then the row; the first series of a type is its
    // active one. Once added, type, series and first number are cleared.
    Outcome Adauga();
    // Whether the row shows its "Sterge" button: only a row with a series.
    bool deletable(std::size_t row) const;
    // "Sterge": refused while documents of the series exist.
    bool Sterge(std::size_t row);

  private:
    bool inUse(const DocumentSeriesRow& row);
    // A change the file refused (a full disk, a file it may not write), told with its reason.
    void refuseSave(const char* what, const std::runtime_error& error);

    Database& db_;
    Prompter& prompter_;
    std::vector<DocumentSeriesRow> rows_;
    std::string tip_;
    std::string serie_;
    std::string primulNumar_;
};

}  // namespace quorint
