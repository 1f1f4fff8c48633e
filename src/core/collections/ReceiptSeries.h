#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorint {

class Database;

// The receipt series choice and number box that both collection windows carry. Receipts are
// numbered by their series' counter (FurnizorNrCurentDocument of a "Chitanta" row of
// tblSeriiDocumenteFurnizor), raised by one at every receipt; the series marked "activ" is
// preselected in both windows.
class ReceiptSeries {
  public:
    static constexpr const char* kType = "Chitanta";

    explicit ReceiptSeries(Database& db);

    // Verifica_existenta_serie_Chitanta: whether any receipt series exists.
    bool exists();
    // Reads the series again, selects the one marked "activ" and shows its number.
    void fill();
    // The user picks series `index`: its number is shown and it becomes the one marked
    // "activ".
    void choose(int index);
    // Incrementeaza_txtNrDocument: shows the counter of the chosen series; it raises nothing.
    void showNumber();

    // Takes the number of the chosen series: the counter read now, moved past any number a
    // stored receipt of the series already holds, and the counter left one above it. The
    // caller holds the write lock (an immediate transaction), so two installations never
    // take the same number. Empty text when no series is chosen.
    std::string take();

    const std::vector<std::string>& items() const { return items_; }
    // -1 when none is selected.
    int selected() const { return selected_; }
    std::string selectedSeries() const;
    // The number box, read-only for receipts.
    const std::string& number() const { return number_; }
    std::int64_t seriesId() const { return seriesId_; }

  private:
    Database& db_;
    std::vector<std::string> items_;
    int selected_ = -1;
    std::string number_;
    std::int64_t seriesId_ = 0;
};

}  // namespace quorint
