#pragma once

#include <optional>
#include <string>

namespace quorint {

// What a list shows of its rows: the choices of its filter controls. A window shows some of
// them; its query (ListQuery) fixes the others.
struct ListFilter {
    // "toate", "achitate integral", "cu rest de plata": all, rest to pay 0 or less, above 0.
    enum class Paid { Toate, AchitateIntegral, CuRestDePlata };
    // "toate", "anulate", "neanulate".
    enum class Cancelled { Toate, Anulate, Neanulate };
    // Neither period box, "emise in perioada:" (or "incasari in perioada:") or "cu scadenta in
    // perioada:".
    enum class Period { None, Issued, Due };
    // An invoice's way through the e-Factura online system, as the list's "e-Factura" column
    // shows it: "...toate ...", never sent, sent and not decided yet, accepted, refused, and
    // sent without its answer.
    enum class Spv { Toate, Netrimis, InPrelucrare, Ok, Nok, Necunoscut };

    // The stored currency code ("RON", "EUR", "USD"); empty for "...toate ...", the only
    // choice under which a row without a currency is listed.
    std::string currency{};
    Paid paid = Paid::Toate;
    Cancelled cancelled = Cancelled::Toate;
    Period period = Period::None;
    // The two pickers of the ticked period, both days included, as yyyy-MM-dd.
    std::string from{};
    std::string to{};
    // Free text, found as SearchFold compares texts: letter case and the marks of the Romanian
    // letters do not count.
    std::string search{};
    // Collections only: "Chitanta", "CEC"…; empty for "... toate ...".
    std::string collectionKind{};
    // The collection window's client choice: the invoices (or collections) of the client of
    // that name, compared as a search compares texts unless the query compares it as the client
    // index does (ListQuery::clientByIndex); none for the placeholder.
    std::optional<std::string> client{};
    // Lists that show the e-Factura column only (ListQuery::spvState).
    Spv spv = Spv::Toate;
};

}  // namespace quorint
