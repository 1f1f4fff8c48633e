/*
 * Turns a fiscal code into the register's company record for today, or into a message saying why
 * there is none. Cauta checks first that the service is configured and that the code is not blank,
 * then asks AnafClient. Every way of failing shows one message and returns nullopt, so callers
 * only need to stop. A found company that is struck off, inactive or on VAT at collection is
 * reported in one message before it is returned.
 */
#include "core/efactura/AnafLookupModel.h"

#include "core/platform/LocalDate.h"
#include "core/platform/Prompter.h"
#include "core/text/AsciiText.h"

namespace quorint {

AnafLookupModel::AnafLookupModel(AnafClient& client, Prompter& prompter, const Clock& clock)
    : client_(client), prompter_(prompter), clock_(clock) {}

std::optional<AnafCompany> AnafLookupModel::Cauta(std::string_view fiscalCode) {
    if (!client_.configured()) {
        prompter_.showMessage(MessageIcon::Warning,
                              "Preluarea datelor de la ANAF nu este configurata: adresa "
                              "serviciului (AnafUrl in config.ini) lipseste.",
                              kTitle);
        return std::nullopt;
    }
    // A code of blanks alone counts as missing and never reaches the service.
    if (AsciiText::trimWhitespace(fiscalCode).empty()) {
        prompter_.showMessage(MessageIcon::Information,
                              "Completati codul fiscal al firmei, apoi apasati ANAF.", kTitle);
        return std::nullopt;
    }
    const AnafClient::Lookup lookup = client_.lookup(fiscalCode, LocalDate::today(clock_));
    if (!lookup.company) {
        // Only a failed request is a warning; any other status with no company, such as a code
        // that is not found, is information.
        prompter_.showMessage(lookup.status == AnafClient::Status::Failed
                                  ? MessageIcon::Warning
                                  : MessageIcon::Information,
                              lookup.message, kTitle);
        return std::nullopt;
    }
    const AnafCompany& company = *lookup.company;
    std::string remarks;
    if (!company.struckOff.empty()) {
        remarks += "\nFirma a fost radiata la data " + company.struckOff + ".";
    }
    if (company.inactive) remarks += "\nFirma este declarata inactiva fiscal.";
    if (company.vatOnCollection) remarks += "\nFirma aplica TVA la incasare.";
    if (!remarks.empty()) {
        // Struck off or inactive makes the message a warning; VAT on collection alone is
        // information.
        prompter_.showMessage(!company.struckOff.empty() || company.inactive
                                  ? MessageIcon::Warning
                                  : MessageIcon::Information,
                              company.name + ":" + remarks, kTitle);
    }
    return company;
}

}  // namespace quorint
