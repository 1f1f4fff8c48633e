#pragma once

#include <string>

namespace quorint {

// The texts of the supplier header labels as shown, each its caption followed by the value, or
// the bare caption when there is no value. Registration stores most of them as they are.
struct SupplierLabels {
    std::string lblFurnizorNume = "Furnizor:";
    std::string lblFurnizorSediu = "Sediu:";
    std::string lblFurnizorJudet = "Judet:";
    std::string lblFurnizorCodFiscal = "Cod fiscal:";
    std::string lblFurnizorNrRegCom = "Nr.reg.com:";
    std::string lblFurnizorIban = "IBAN:";
    std::string lblFurnizorBanca = "Banca:";
    std::string lblFurnizorCapitalSoc = "Capital social:";
    std::string lblFurnizorTelefon = "Telefon:";
    std::string lblFurnizorEmail = "Email:";
    std::string lblFurnizorWeb = "web:";
    std::string lblFurnizorPunctLucru = "Punct de lucru:";

    friend bool operator==(const SupplierLabels&, const SupplierLabels&) = default;
};

}  // namespace quorint
