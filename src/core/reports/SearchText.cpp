/*
 * Makes SearchFold::fold callable from SQL on a database under kFold.
 */
#include "core/reports/SearchText.h"

#include "core/foundation/storage/Database.h"
#include "core/text/SearchFold.h"

namespace quorint {

void SearchText::install(Database& db) { db.defineFunction(kFold, SearchFold::fold); }

}  // namespace quorint
