#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorint {

class Database;
class Prompter;
class SpvService;

// The window of the invoices suppliers sent the company through the e-Factura online system:
// the list kept in the company file, asked again of the system, each archive downloaded once,
// an invoice shown as the authority's PDF, the archives written where the user chooses.
class SpvInboxModel {
  public:
    static constexpr const char* kTitle = "Facturi primite in SPV";
    // The system keeps its messages this many days.
    static constexpr int kDays = 60;

    struct Row {
        std::string IdMesaj;
        // When the system received it: dd.MM.yyyy HH:mm.
        std::string primita;
        // From the invoice itself, once downloaded; until then the supplier's fiscal code
        // stands for its name and "(nedescarcata)" for its number.
        std::string furnizor;
        std::string cifFurnizor;
        std::string factura;
        std::string dataFactura;
        std::string total;
        bool descarcata = false;
    };

    SpvInboxModel(Database& db, SpvService& service, Prompter& prompter);

    // The invoices kept in the company file, newest first; nothing is asked of the system.
    void Incarca();
    // The list of the last kDays days asked of the system and every new archive downloaded;
    // false when the list could not be had (the user was told).
    bool Actualizeaza();
    // The invoice of that row as the authority's PDF, opened with the system's viewer.
    bool cmdPDF_Click(std::size_t row);
    // Every archive kept, written into a folder the user chooses, and the user told how many.
    bool cmdSalveaza_Click();

    // Whether the program holds a token to ask the system with: the window asks on opening
    // only then, and otherwise says where to authorise it.
    bool autorizat();

    const std::vector<Row>& rows() const { return rows_; }
    // How many invoices the list holds, and where to authorise the program when it is not.
    std::string stare();

  private:
    Database& db_;
    SpvService& service_;
    Prompter& prompter_;
    std::vector<Row> rows_;
};

}  // namespace quorint
