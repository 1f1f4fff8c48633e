#pragma once

#include <optional>
#include <string>

namespace quorint {

class AnafLookupModel;
class ClientSection;
class EditClientNomenclatorModel;
class Prompter;
class SupplierModel;

// The "ANAF" button beside a fiscal code: the register's data for that code put into the
// fields of the window. An empty field takes the register's value at once; a field the user
// filled with something else changes only when the user agrees, in one question listing every
// such field; a field that says the same in other letters or blanks stays as written; a value
// the register leaves empty never clears a field. The fiscal code takes the register's form.
class AnafFill {
  public:
    // What a company window shows of a company. The VAT choices are empty in a window that has
    // none.
    struct Fields {
        std::string name{};
        std::string address{};
        std::string county{};
        std::string fiscalCode{};
        std::string tradeRegister{};
        std::string telephone{};
        std::optional<bool> vatPayer{};
        std::optional<bool> vatOnCollection{};
    };

    AnafFill(AnafLookupModel& lookup, Prompter& prompter);

    // Each looks up the window's fiscal code and fills the window; false, the user told why,
    // when the register gave nothing.
    bool Completeaza(Fields& fields);
    // The client frame of the document editor. A new name is matched against the client
    // nomenclator as if typed; what the user typed in the fields the register does not know
    // (IBAN, bank, e-mail, remarks) stays.
    bool Completeaza(ClientSection& client);
    bool Completeaza(EditClientNomenclatorModel& client);
    bool Completeaza(SupplierModel& supplier);

  private:
    AnafLookupModel& lookup_;
    Prompter& prompter_;
};

}  // namespace quorint
