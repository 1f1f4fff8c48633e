/*
 * Turns rows of an ImportSource into client candidates and then into nomenclator rows, in two
 * steps run in order. check reads and validates each record through ImportRow, collecting problems
 * and keeping only rows that were not refused, and write adds the candidates inside one immediate
 * transaction. Duplicates are judged in write, against the clients already stored and the
 * candidates accepted before, by fiscal code first and then by name.
 */
#include "core/nomenclators/import/ClientImport.h"

#include <array>

#include "core/efactura/AnafClient.h"
#include "core/foundation/storage/Transaction.h"
#include "core/nomenclators/ClientStore.h"
#include "core/nomenclators/EditClientNomenclatorModel.h"
#include "core/nomenclators/import/DuplicateKeys.h"
#include "core/nomenclators/import/ImportRow.h"
#include "core/nomenclators/import/ImportSource.h"
#include "core/text/CountryCodes.h"

namespace quorint {

namespace {

using F = ImportFields::Client;

struct TextField {
    std::size_t field;
    std::string ClientRow::*member;
};

// Each entry copies one mapped import field into its ClientRow member, cut to the length
// EditClientNomenclatorModel::maxLength gives for that member.
constexpr std::array kTexts{
    TextField{F::ClientNume, &ClientRow::ClientNume},
    TextField{F::ClientCodFiscal, &ClientRow::ClientCodFiscal},
    TextField{F::ClientNrRegCom, &ClientRow::ClientNrRegCom},
    TextField{F::ClientSediu, &ClientRow::ClientSediu},
    TextField{F::ClientJudet, &ClientRow::ClientJudet},
    TextField{F::ClientIban, &ClientRow::ClientIban},
    TextField{F::ClientBanca, &ClientRow::ClientBanca},
    TextField{F::ClientTelefon, &ClientRow::ClientTelefon},
    TextField{F::ClientEmail, &ClientRow::ClientEmail},
    TextField{F::ClientObservatii, &ClientRow::ClientObservatii},
};

bool allDigits(std::string_view text) {
    // Empty text is not all digits, so an empty code fails the personal-code test.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A personal numeric code: 13 digits, the last being the sum of the first twelve weighed by
// 279146358279, modulo 11 (10 counting as 1).
bool personalCodeHolds(std::string_view code) {
    static constexpr std::string_view kKey = "279146358279";
    if (code.size() != kKey.size() + 1 || !allDigits(code)) return false;
    int sum = 0;
    for (std::size_t i = 0; i < kKey.size(); ++i) sum += (code[i] - '0') * (kKey[i] - '0');
    // A remainder of 10 maps to check digit 1: a weighted sum of 54 gives 54 % 11 = 10 and needs a
    // last digit 1, while a sum of 50 gives 6.
    const int check = sum % 11 == 10 ? 1 : sum % 11;
    return code.back() - '0' == check;
}

// Why a Romanian client's code is refused; empty when it holds.
std::string codeProblem(const std::string& code) {
    if (personalCodeHolds(code)) return {};
    // A 13-digit code that failed the test is reported as a bad personal code; anything else is
    // taken as a fiscal code.
    if (code.size() == 13 && allDigits(code)) {
        return "CNP-ul \"" + code + "\" nu este valid: cifra de control nu corespunde.";
    }
    const std::string digits = AnafClient::digitsOf(code);
    if (digits.empty()) {
        return "\"" + code +
               "\" nu este un cod fiscal: 2-10 cifre, cu sau fara RO in fata (sau un CNP de 13 "
               "cifre).";
    }
    if (!AnafClient::checkDigitHolds(digits)) {
        return "codul fiscal \"" + code + "\" nu este valid: cifra de control nu corespunde.";
    }
    return {};
}

}  // namespace

ClientImport::ClientImport(Database& db) : db_(db) {}

ClientImport::Checked ClientImport::check(const ImportSource& source,
                                          const ImportFields::Mapping& mapping) {
    Checked checked;
    checked.candidates.reserve(source.rows().size());
    for (const CsvRecord& record : source.rows()) {
        ImportRow row(source, record, mapping, checked.problems);
        ClientRow client{.ClientAfisazaObservatii = false};
        for (const TextField& text : kTexts) {
            client.*text.member =
                row.limited(text.field, EditClientNomenclatorModel::maxLength(text.member))
                    .value_or("");
        }
        if (row.text(F::ClientNume).empty())
            row.refuse(F::ClientNume, "lipseste numele clientului.");
        const std::string country = row.text(F::Tara);
        // An empty country means Romania; a text CountryCodes cannot read comes back empty and
        // refuses the row.
        client.Tara =
            country.empty() ? std::string(CountryCodes::kRomania) : CountryCodes::read(country);
        if (client.Tara.empty()) {
            row.refuse(F::Tara, "\"" + country +
                                    "\" nu este un cod de tara (doua litere, ISO 3166-1: RO, DE, "
                                    "FR).");
        }
        client.PersoanaFizica = row.yesNo(F::PersoanaFizica, false);
        // Fiscal and personal codes are checked only for Romanian clients with a code; an empty
        // code is accepted.
        if (client.Tara == CountryCodes::kRomania && !client.ClientCodFiscal.empty()) {
            if (const std::string problem = codeProblem(client.ClientCodFiscal); !problem.empty()) {
                row.refuse(F::ClientCodFiscal, problem);
            }
        }
        // A refused row yields no candidate, so write never sees it.
        if (!row.refused()) checked.candidates.push_back({row.number(), std::move(client)});
    }
    return checked;
}

ImportSummary ClientImport::write(const std::vector<Candidate>& candidates) {
    ImportSummary summary;
    // The nomenclator is read under the write lock, so another installation adding the same
    // client meanwhile cannot slip between the check and the writing.
    Transaction transaction(db_, Transaction::Mode::Immediate);
    ClientStore store(db_);
    DuplicateKeys codes("un client din nomenclator");
    DuplicateKeys names("un client din nomenclator");
    // Stored clients enter the key sets with row 0, while accepted candidates enter with their
    // import row number, so each later candidate is checked against both.
    for (const ClientStore::Listed& listed : store.search("", "ORDER BY ID")) {
        codes.add(DuplicateKeys::fiscalCode(listed.row.ClientCodFiscal), 0);
        names.add(DuplicateKeys::name(listed.row.ClientNume), 0);
    }
    for (const Candidate& candidate : candidates) {
        std::string code = DuplicateKeys::fiscalCode(candidate.client.ClientCodFiscal);
        std::string name = DuplicateKeys::name(candidate.client.ClientNume);
        // The name is compared only when the fiscal code found no earlier match, so a skipped row
        // carries one reason.
        std::string reason = codes.seen(code, "acelasi cod fiscal ca ");
        if (reason.empty()) reason = names.seen(name, "acelasi nume ca ");
        if (!reason.empty()) {
            summary.skipped.push_back({candidate.row, candidate.client.ClientNume, reason});
            continue;
        }
        store.add(candidate.client);
        codes.add(std::move(code), candidate.row);
        names.add(std::move(name), candidate.row);
        ++summary.imported;
    }
    // Nothing is committed until every candidate has been added or skipped.
    transaction.commit();
    return summary;
}

}  // namespace quorint
