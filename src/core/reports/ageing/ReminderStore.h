#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace quorint {

class Database;

// The SQL of qxMementoPlata: the last payment reminder sent to each client, one row per client.
// A client is its name as the lists compare names (SearchFold: letter case and the marks of the
// Romanian letters ignored), so "Agro Nord SRL" and "AGRO NORD SRL" share one row, as the ageing
// list shows them as one client.
class ReminderStore {
  public:
    explicit ReminderStore(Database& db);

    // The key of a client's row: its name folded as a search folds it.
    static std::string keyOf(std::string_view client);

    // Keeps the reminder as the client's last one, in place of any earlier one.
    void record(std::string_view client, const std::string& DataMemento, const std::string& Email);
    // Every client's last reminder day ("YYYY-MM-DD HH:MM:SS") by the client's key (keyOf()),
    // read at once.
    std::unordered_map<std::string, std::string> lastDays();

  private:
    Database& db_;
};

}  // namespace quorint
