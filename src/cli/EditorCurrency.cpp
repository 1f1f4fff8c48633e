/*
 * Builds the rate source named by the settings over the member HTTP client, and passes it through
 * the exchange rates into the currency model. Members are initialised in declaration order, so
 * each exists before the next uses it.
 */
#include "cli/EditorCurrency.h"

#include "core/documents/currency/CompanyRateOptions.h"
#include "core/documents/currency/RateSources.h"

namespace quorint {

EditorCurrency::EditorCurrency(Database& db, Prompter& prompter, const ProgramSettings& settings,
                               const std::filesystem::path& companySettings, const Clock& clock)
    : source_(RateSources::fromSettings(settings, http_, clock)),
      rates_(*source_),
      model_(rates_, companySettings, CompanyRateOptions::of(db), prompter) {}

}  // namespace quorint
