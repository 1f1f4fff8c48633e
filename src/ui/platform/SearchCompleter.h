#pragma once

#include <QCompleter>

class QComboBox;

namespace quorint {

// The completion list of an editable combo box that finds the box's items as every search of
// the program finds texts (SearchFold): "brasov" offers "Brașov SRL", "ȚARĂ" offers "Țară".
// Items are offered by their start, as typed; the item picked goes into the box as it is
// written, with its marks.
class SearchCompleter : public QCompleter {
    Q_OBJECT

  public:
    // Replaces the box's own completer; the box owns this one.
    SearchCompleter(QComboBox& combo, CompletionMode mode);

    QStringList splitPath(const QString& path) const override;
    QString pathFromIndex(const QModelIndex& index) const override;
};

}  // namespace quorint
