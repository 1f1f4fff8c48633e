/*
 * Replays the demo JSON's documents through a real DocumentEditor. For each document it picks the
 * type's entry point, sets the date and client, adds each line and registers the document. One
 * editor, prompter and clock serve every document, Populeaza_Furnizor() is called once before the
 * loop, and the first refusal throws, so nothing after it is registered.
 */
#include "DemoDocuments.h"

#include <charconv>
#include <chrono>
#include <stdexcept>
#include <string>
#include <system_error>

#include "DemoUser.h"
#include "YesPrompter.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/documents/lines/LinesModel.h"
#include "core/documents/parties/PartiesModel.h"
#include "core/platform/SystemClock.h"

namespace quorint {

namespace {

using nlohmann::json;

// A missing key or a non-string value throws from the JSON library.
std::string text(const json& object, const char* key) { return object.at(key).get<std::string>(); }

// Parses exactly length digits starting at from. For example, field("2024-1x-05", 5, 2) stops
// after "1" and throws.
int field(const std::string& iso, std::size_t from, std::size_t length) {
    int value = 0;
    const char* first = iso.data() + from;
    const auto [end, error] = std::from_chars(first, first + length, value);
    if (error != std::errc{} || end != first + length) {
        throw std::runtime_error("not a YYYY-MM-DD date: " + iso);
    }
    return value;
}

std::chrono::year_month_day date(const std::string& iso) {
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') {
        throw std::runtime_error("not a YYYY-MM-DD date: " + iso);
    }
    const std::chrono::year_month_day parsed{
        std::chrono::year{field(iso, 0, 4)},
        std::chrono::month{static_cast<unsigned>(field(iso, 5, 2))},
        std::chrono::day{static_cast<unsigned>(field(iso, 8, 2))}};
    // The format check alone lets "2024-02-30" through; ok() rejects it as a calendar date.
    if (!parsed.ok()) {
        throw std::runtime_error("not a date: " + iso);
    }
    return parsed;
}

}  // namespace

void DemoDocuments::registerAll(Database& db, const json& documents) {
    YesPrompter prompter;
    // The editor opens on today; every demo document then takes its own date from the data.
    const SystemClock clock;
    const DemoUser user;
    DocumentEditor editor(db, clock, prompter, user);
    PartiesModel& parties = editor.parties();
    LinesModel& lines = editor.lines();
    editor.Populeaza_Furnizor();

    for (const json& document : documents) {
        const std::string type = text(document, "TipDocument");
        // entryPointOf() gives an empty optional for a type the editor has no entry for.
        const auto entry = DocumentEditor::entryPointOf(type);
        if (!entry) throw std::runtime_error("the demo registers no document of type " + type);
        if (!editor.open(*entry).showEditor) {
            throw std::runtime_error("no active series of type " + type);
        }
        parties.dates().setDocumentDate(date(text(document, "DataDocument")));
        parties.client().setName(text(document, "ClientNume"));
        // An id of 0 after setName() means the name matched no client in the list.
        if (parties.client().id() == 0) {
            throw std::runtime_error("not a demo client: " + text(document, "ClientNume"));
        }
        for (const json& line : document.at("lines")) {
            editor.setProdus(text(line, "ProdusDenumire"));
            lines.setUM(text(line, "ProdusUM"));
            lines.setCantitate(text(line, "ProdusCantitate"));
            lines.setPretUM(text(line, "ProdusPretUnitar"));
            // Only the exact text "da" marks a price as including VAT; any other value counts as
            // excluding it.
            lines.setPretIncTVA(text(line, "ProdusPretUnitarIncExcTVA") == "da");
            if (!lines.selectCotaTVA(text(line, "ProdusCotaTVA"))) {
                throw std::runtime_error("not a demo VAT rate: " + text(line, "ProdusCotaTVA"));
            }
            if (!lines.Adauga().done) {
                throw std::runtime_error("line refused: " + text(line, "ProdusDenumire"));
            }
        }
        if (!editor.cmdInregistrare_Click().done) {
            throw std::runtime_error("the " + type + " of " + text(document, "DataDocument") +
                                     " was not registered");
        }
    }
}

}  // namespace quorint
