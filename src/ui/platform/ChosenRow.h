#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

class QAbstractItemView;

namespace quorint {

// The row a user chose in a list whose rows are stored rows, known by the stored row's ID, for
// the buttons and keys that act on it. A refresh of the list keeps the choice on the row with
// that ID, wherever it now stands, or forgets it when the row has gone. The view's own pick of
// a first row when it gets the focus back (a message box or an edit window closed) is no
// choice: nothing acts on a row nobody chose. A click, the arrow keys, or the list reached with
// Tab choose.
class ChosenRow : public QObject {
    Q_OBJECT

  public:
    // The ID of the stored row shown at `row`; empty for a row that holds none (a totals row).
    using IdAt = std::function<std::optional<std::int64_t>(int row)>;
    // Where the stored row `id` is shown now, -1 when the list no longer holds it.
    using RowOf = std::function<int(std::int64_t id)>;
    // The column a row's current item sits on: one the list shows.
    using ShownColumn = std::function<int()>;

    // The view's model must be set; the choice lives as long as the view.
    ChosenRow(QAbstractItemView& view, IdAt idAt, RowOf rowOf, ShownColumn column);

    // The chosen row, -1 when none is chosen.
    int row() const;
    // The current row chosen, as Enter on the list does; true when it holds a stored row.
    bool chooseCurrent();
    // The user turned to something that puts the row's buttons away (a search box).
    void forget();

  signals:
    // The choice was made, followed to the place a refresh gave its row, or forgotten (-1).
    void changed(int row);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void choose(int row);
    void follow();

    QAbstractItemView& view_;
    IdAt idAt_;
    RowOf rowOf_;
    ShownColumn column_;
    std::optional<std::int64_t> id_;
    // Set while the choice itself moves the view's current row.
    bool placing_ = false;
};

}  // namespace quorint
