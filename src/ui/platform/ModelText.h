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
    // Sets the text only when it differs, and keeps the caret where it was, so that a model that
    // rewrites the text being typed does not throw the caret to the end.
    static void show(QLineEdit* box, std::string_view text);
};

}  // namespace quorint
