#pragma once

#include <QString>
#include <string>
#include <string_view>

class QLineEdit;

namespace quorint {

// Texts of the Qt-free models (UTF-8) shown in the widgets of a dialog.
class ModelText {
  public:
    static QString from(std::string_view text);
    // Sets the text only when it differs, so that the caret of the box being typed in stays put.
    static void show(QLineEdit* box, std::string_view text);
};

}  // namespace quorint
