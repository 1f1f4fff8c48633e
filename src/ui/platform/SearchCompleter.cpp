#include "ui/platform/SearchCompleter.h"

#include <QComboBox>
#include <QIdentityProxyModel>

#include "core/text/SearchFold.h"

namespace quorint {

namespace {

// The role under which the items are compared: their text folded.
constexpr int kFoldedRole = Qt::UserRole + 0x51;

QString folded(const QString& text) {
    return QString::fromStdString(SearchFold::fold(text.toStdString()));
}

// The box's items, each with its folded text beside the shown one. Folded as they are asked
// for, so the box may refill its list at any time.
class FoldedItems : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != kFoldedRole) return QIdentityProxyModel::data(index, role);
        return folded(QIdentityProxyModel::data(index, Qt::DisplayRole).toString());
    }
};

}  // namespace

SearchCompleter::SearchCompleter(QComboBox& combo, CompletionMode mode) : QCompleter(&combo) {
    auto* items = new FoldedItems(this);
    items->setSourceModel(combo.model());
    setModel(items);
    setCompletionRole(kFoldedRole);
    setCompletionMode(mode);
    setCaseSensitivity(Qt::CaseSensitive);
    combo.setCompleter(this);
}

QStringList SearchCompleter::splitPath(const QString& path) const { return {folded(path)}; }

QString SearchCompleter::pathFromIndex(const QModelIndex& index) const {
    return index.data(Qt::DisplayRole).toString();
}

}  // namespace quorint
