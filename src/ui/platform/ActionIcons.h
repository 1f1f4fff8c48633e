#pragma once

#include <QIcon>

class QStyle;

namespace quorint {

// The pictures of the buttons beside a chosen list row. The desktop's icon theme gives them when
// it has them; otherwise each falls back to a picture that still says what the button does, never
// to a style icon that means something else (a green tick for e-mail, a red cross for restore).
class ActionIcons {
  public:
    static QIcon pdf(const QStyle& style);
    static QIcon mail(const QStyle& style);
    static QIcon cancel(const QStyle& style);
    static QIcon restore(const QStyle& style);
};

}  // namespace quorint
