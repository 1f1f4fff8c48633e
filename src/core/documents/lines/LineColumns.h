#pragma once

#include <array>
#include <string_view>

#include "core/documents/lines/VatMode.h"

namespace quorint {

// The columns of the line list, one per cell of DocumentLine.
class LineColumns {
  public:
    static constexpr int kCount = 9;

    enum class Align { Left, Centre, Right };

    static constexpr std::array<std::string_view, kCount> kHeaders{
        "Nr.crt",      "Denumire produs/serviciu",
        "U.M.",        "Cantitate",
        "Pret unitar", "Valoare",
        "Valoare TVA", "Cota TVA",
        "P.U.inc.TVA"};

    static constexpr std::array<Align, kCount> kAlignment{Align::Left,  Align::Left,  Align::Centre,
                                                          Align::Right, Align::Right, Align::Right,
                                                          Align::Right, Align::Right, Align::Right};

    // Widths in twips; 0 hides the column.
    static const std::array<int, kCount>& widths(VatMode mode);
};

}  // namespace quorint
