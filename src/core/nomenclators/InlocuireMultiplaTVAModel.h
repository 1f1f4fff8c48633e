#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorint {

class Database;
class NomenclatorModel;
class Prompter;

// The rate replacement window (`frmInlocuireMultiplaTVA`, "Inlocuire multipla TVA"): one rate
// item written into CotaTVA of exactly the product rows selected in the nomenclator's list,
// all of them or none.
class InlocuireMultiplaTVAModel {
  public:
    static constexpr const char* kCaption = "Inlocuire multipla TVA";
    static constexpr const char* kNote =
        "Aceasta cota TVA o va inlocui pe cea existenta in randurile selectate !";

    // Told each row as it is written: its position, ": " and the product name.
    using Progress = std::function<void(const std::string& line)>;

    // Reads the rate items and selects the second, as the window opens.
    InlocuireMultiplaTVAModel(Database& db, Prompter& prompter, NomenclatorModel& list);

    const std::vector<std::string>& cboCotaTVA() const { return rateItems_; }
    std::optional<std::size_t> selectedCotaTVA() const { return selected_; }
    void selectCotaTVA(std::size_t index);
    // The note, or the row last written.
    const std::string& lblNota() const { return note_; }

    // "Inlocuieste": writes the chosen rate into every selected row of the list in one
    // transaction, rebuilds the list and tells the user. True when written; the window then
    // closes. Without a chosen rate nothing happens.
    bool cmdInlocuieste_Click(const Progress& progress = {});

  private:
    Database& db_;
    Prompter& prompter_;
    NomenclatorModel& list_;
    std::vector<std::string> rateItems_;
    std::optional<std::size_t> selected_;
    std::string note_ = kNote;
};

}  // namespace quorint
