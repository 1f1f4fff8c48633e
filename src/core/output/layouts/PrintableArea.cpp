#include "core/output/layouts/PrintableArea.h"

#include "core/output/pdf/classModulPDF.h"

namespace quorint {

namespace {

// The frame's lower-left corner on the sheet: 5.2 mm in from the left edge, and the frame
// centred between the 5 mm strips at the top and the bottom of the 297.04 mm sheet.
constexpr double kSheetLeft = 5.2;
constexpr double kSheetBottom =
    (297.04 - (PrintableArea::kTop - PrintableArea::kBottom) * PrintableArea::kScale) / 2;

}  // namespace

double PrintableArea::pageX(double x) { return kSheetLeft + kScale * (x - kLeft); }

double PrintableArea::pageY(double y) { return kSheetBottom + kScale * (y - kBottom); }

void PrintableArea::enter(classModulPDF& pdf) {
    pdf.SaveState();
    pdf.Transform(kScale, 0, 0, kScale, pageX(0), pageY(0));
}

}  // namespace quorint
