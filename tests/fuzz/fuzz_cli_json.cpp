// The JSON that quorint-cli reads for a document or a collection: refused with a reason or
// taken, never a failure.
#include <string>

#include "FuzzInput.h"
#include "cli/CollectionCommand.h"
#include "cli/DocumentCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorint::fuzz::FuzzInput;
    const std::string json(FuzzInput(data, size).text());
    quorint::DocumentCommand::Draft document;
    quorint::DocumentCommand::parse(json, document, false);
    quorint::DocumentCommand::Draft modification;
    quorint::DocumentCommand::parse(json, modification, true);
    quorint::CollectionCommand::Draft collection;
    quorint::CollectionCommand::parse(json, collection);
    return 0;
}
