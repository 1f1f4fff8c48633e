#pragma once

#include <optional>
#include <string>

#include "core/text/Amount.h"
#include "core/text/ColumnAmount.h"

namespace quorint {

// What a printed invoice, proforma or delivery note shows of its tblDocumente row, members named
// after the columns. Texts stay as stored; a NULL column reads as empty text, a NULL amount as 0,
// a NULL flag as no. Amounts are the values the stored texts hold; the page writes them with the
// company's pattern of values.
struct DocumentRecord {
    std::string TipDocument{};
    std::string SerieDocument{};
    std::string NumarDocument{};
    // Dates as dd.MM.yyyy (see PrintRecords).
    std::string DataDocument{};
    std::string ScadentaDocument{};
    std::string CotaTVA{};
    std::string AvizNr{};
    std::string FurnizorNume{};
    std::string FurnizorSediu{};
    std::string FurnizorJudet{};
    std::string FurnizorCodFiscal{};
    std::string FurnizorNrRegCom{};
    std::string FurnizorIban{};
    std::string FurnizorBanca{};
    std::string FurnizorCapitalSoc{};
    std::string FurnizorTelefon{};
    std::string FurnizorEmail{};
    std::string FurnizorWeb{};
    std::string FurnizorPunctLucru{};
    bool FurnizorPlatitorTVA = false;
    std::string ClientNume{};
    std::string ClientSediu{};
    std::string ClientJudet{};
    std::string ClientCodFiscal{};
    std::string ClientNrRegCom{};
    std::string ClientIban{};
    std::string ClientBanca{};
    std::string ClientTelefon{};
    std::string ClientEmail{};
    std::string ClientObservatii{};
    bool ClientAfisazaObservatii = false;
    std::string EmitentNume{};
    std::string EmitentCNP{};
    std::string DelegatNume{};
    std::string DelegatCI{};
    std::string DelegatAuto{};
    // "Lei" for a document in RON; other codes as stored.
    std::string Moneda{};
    // The rate multiplies the totals into lei and is printed as stored ("Curs:   4.9712").
    ColumnAmount CursValutar{};
    Amount TotalValoareValuta_Ron{};
    Amount ProdusTotalValoare{};
    Amount ProdusTotalTVA{};
    Amount ProdusTotalGENERAL{};
    Amount RestDePlata{};
    bool Anulat = false;
    std::string Observatii{};
    bool FacturaCuTvaLaIncasare = false;
    bool FTLIcheckDataAvans = false;
    std::string FTLIDataAvans{};
    bool FTLIcheckDataLivrare = false;
    std::string FTLIDataLivrare{};
    Amount FTLIAvansBazaIncasat{};
    Amount FTLIAvansTvaIncasat{};

    // The invoice a reversal undoes, as the link kept when the reversal was made names it, its
    // date as dd.MM.yyyy; empty for other documents, for reversals made before links were kept
    // and when that invoice is no longer stored.
    struct ReversedInvoice {
        std::string SerieDocument;
        std::string NumarDocument;
        std::string DataDocument;
    };
    std::optional<ReversedInvoice> reversedInvoice{};
};

}  // namespace quorint
