#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "FixedClock.h"
#include "FixedSessionUser.h"
#include "ScriptedPrompter.h"
#include "core/configuration/VatRateStore.h"
#include "core/documents/lines/LinesModel.h"
#include "core/documents/parties/PartiesModel.h"
#include "core/documents/registration/RegistrationModel.h"
#include "core/documents/series/SeriesModel.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {

// The editor of one installation: its own models over its own connection, its saves recorded
// under `user`.
struct InvoiceEditor {
    // The rates the fixture companies define, in their order.
    static constexpr std::size_t kNormala = 0;
    static constexpr std::size_t kRedusa = 1;

    InvoiceEditor(Database& db, const FixedClock& clock, ScriptedPrompter& prompter,
                  const SessionUser& user = kUser)
        : series(db, prompter),
          parties(db, clock, prompter),
          lines(db, prompter),
          registration(db, prompter, series, parties, lines, clock, user) {}

    static inline const FixedSessionUser kUser{"proba@test"};

    // Only the rates kNormala and kRedusa name, in this order, whatever a new company starts
    // with.
    static void defineRates(Database& db) {
        VatRateStore(db).replaceAll({
            VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "Redusa", .ValoareCotaTVA = 9, .CotaTVADefault = "x"},
        });
    }

    void openInvoice(const std::string& client) {
        series.Mnu_factura_Click();
        parties.Populeaza_Furnizor();
        parties.open();
        lines.Deschide();
        parties.client().setName(client);
    }

    void add(const std::string& name, const std::string& quantity, const std::string& price,
             std::size_t rate, bool includesVat = false) {
        lines.setProdus(name);
        lines.setUM("buc");
        lines.setCantitate(quantity);
        lines.setPretUM(price);
        lines.setPretIncTVA(includesVat);
        lines.selectCotaTVA(rate);
        ASSERT_TRUE(lines.Adauga().done);
    }

    // Three lines in two rates: 20.00 + 3.80, 100.00 + 9.00 and, typed with VAT, 30.00 + 5.70.
    void addThreeLines() {
        add("Ambalaj", "2", "10", kNormala);
        add("Consultanta", "1", "100", kRedusa);
        add("Transport", "3", "11.90", kNormala, true);
    }

    SeriesModel series;
    PartiesModel parties;
    LinesModel lines;
    RegistrationModel registration;
};

}  // namespace quorint::test
