/*
 * Builds a reader that loads the program settings from the database anew at each call.
 */
#include "core/documents/currency/CompanyRateOptions.h"

#include "core/configuration/SetariStore.h"

namespace quorint {

RateOptionsReader CompanyRateOptions::of(Database& db) {
    // `db` is captured by reference, so it must outlive every copy of the returned reader.
    return [&db] {
        const ProgramSetariRow settings = SetariStore(db).loadProgram();
        return RateOptions{
            .OptionCursValutarIeriAzi = settings.OptionCursValutarIeriAzi.value_or(true),
            .ProcentAdaugatLaCurs = settings.ProcentAdaugatLaCurs};
    };
}

}  // namespace quorint
