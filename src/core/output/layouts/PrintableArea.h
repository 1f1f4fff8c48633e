#pragma once

namespace quorint {

class classModulPDF;

// Where a layout's drawing lands on the sheet. The layouts place everything in millimetres on
// the frame of the old forms, 1 to 208.7 across and -1 to 294 up, which runs to the edges of an
// A4 sheet; printers leave a strip along the edges white. The page shows that frame shrunk to
// 96.1 %, centred, so that nothing comes closer than 5 mm to an edge and every proportion of the
// form stays as it was.
class PrintableArea {
  public:
    static constexpr double kScale = 0.961;
    static constexpr double kLeft = 1;
    static constexpr double kRight = 208.7;
    static constexpr double kBottom = -1;
    static constexpr double kTop = 294;

    // The point of the sheet (millimetres from its lower-left corner) a point of the frame
    // lands on.
    static double pageX(double x);
    static double pageY(double y);

    // Saves the writer's state and maps what is drawn next from the frame to the sheet; the
    // caller restores the state once the page or form object is drawn.
    static void enter(classModulPDF& pdf);
};

}  // namespace quorint
