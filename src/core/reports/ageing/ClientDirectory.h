#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorint {

class Database;

// The clients a statement or a reminder is made for. A client is its name as the lists compare
// names (SearchFold), as the collection window finds a client's invoices: the nomenclator's
// clients and the names written on the documents, each once.
class ClientDirectory {
  public:
    // What a statement prints of the client and where its reminder goes.
    struct Contact {
        std::string ClientNume;
        std::string ClientCodFiscal;
        std::string ClientSediu;
        std::string ClientJudet;
        std::string ClientEmail;
    };

    explicit ClientDirectory(Database& db);

    // Every client, in Romanian order: each name of the nomenclator, then each name written on
    // a document for a client the nomenclator does not hold. Throws DatabaseError.
    std::vector<std::string> names();
    // The client a script names: by its fiscal code, blanks, letter case and an "RO" in front
    // ignored, or else by its name as a search compares names; the nomenclator's clients first,
    // then the documents'. Empty when none matches. Throws DatabaseError.
    std::optional<std::string> find(std::string_view nameOrCode);
    // The newest nomenclator client of that name, else the client as its documents last
    // described it; the fields it lacks there are taken from the documents. Throws
    // DatabaseError.
    Contact contactOf(std::string_view name);

    // A fiscal code as codes compare: without blanks, in capitals, without "RO" in front.
    static std::string codeKey(std::string_view code);

  private:
    Database& db_;
};

}  // namespace quorint
