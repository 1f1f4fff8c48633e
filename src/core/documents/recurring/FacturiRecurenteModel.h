#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/documents/DocumentStore.h"
#include "core/documents/recurring/RecurringInvoiceRow.h"

namespace quorint {

class Clock;
class Database;
class Prompter;

// The window of recurring invoices (`frmFacturiRecurente`, "Facturi recurente"): the templates
// with their schedule and the next date each falls due, a new template made from an issued
// invoice, and deleting one. Issuing them is RecurringRun's.
class FacturiRecurenteModel {
  public:
    static constexpr const char* kCaption = "Facturi recurente";

    // A listed template: its ID and its cells, one per column().
    struct Line {
        std::int64_t ID = 0;
        std::vector<std::string> cells{};
    };

    // What a new template is made from and how it recurs, as the window's fields hold them.
    struct Fields {
        // The invoice the template copies: client, lines, currency, observations, due days.
        std::string SerieFactura{};
        std::string NumarFactura{};
        // The series its invoices are issued in; empty for the copied invoice's own.
        std::string SerieEmitere{};
        // Typed: 1 to 31, and 1 to 12.
        std::string ZiuaLunii{};
        std::string IntervalLuni{"1"};
        std::chrono::year_month_day DataInceput{};
        std::optional<std::chrono::year_month_day> DataSfarsit{};
        bool TrimiteEmail = false;
    };

    FacturiRecurenteModel(Database& db, Prompter& prompter, const Clock& clock);

    // Reads the list; the fields start over: today's day of the month, monthly, from today.
    void Deschide();
    // Reads the list again, the fields as they are: after invoices were issued.
    void Populeaza_Lista();
    // The list's column captions.
    static const std::vector<std::string>& columns();
    const std::vector<Line>& lines() const { return lines_; }
    // The invoice series the new template may be issued in.
    const std::vector<std::string>& invoiceSeries() const { return invoiceSeries_; }

    Fields& fields() { return fields_; }
    const Fields& fields() const { return fields_; }
    // The fields of the invoice with that ID (the reports window's chosen row); false when
    // there is none.
    bool preset(std::int64_t documentId);

    // "Adauga": checks the fields, copies the invoice into a template and lists it. The
    // invoice is one of type "Factura", not cancelled, with lines; mailing at issue needs the
    // client's e-mail address. The reason is told when it is not done.
    bool Adauga();
    // The same from a script: the invoice by its type, series and number.
    bool Adauga(const DocumentStore::Key& source);
    // Enter on list row `row`: the fields take its invoice, series, schedule and e-mail choice,
    // and Modifica changes it. False for a row the list does not have.
    bool alege(std::size_t row);
    // The template the fields were taken from; empty until alege() and after Deschide().
    std::optional<std::int64_t> chosen() const { return chosen_; }
    // "Modifica": the chosen template takes the fields, with the checks of Adauga. Naming
    // another invoice copies that invoice's client, lines and terms into it. What it issued
    // stays issued, and no period is invoiced twice: a month the template invoiced already
    // counts as invoiced under the changed schedule too. The reason is told when it is not done.
    bool Modifica();
    // "Sterge": asks, then deletes the template of list row `row`; the invoices it issued
    // stay. True when deleted.
    bool Sterge(std::size_t row);

  private:
    bool refuse(const std::string& text);
    // The day of the month and the interval typed, when they and the dates hold; otherwise
    // the reason is told.
    std::optional<std::pair<int, int>> checkedSchedule();
    // The series the fields name for invoices whose source is in `sourceSeries`, when the
    // company has it; otherwise the reason is told.
    std::optional<std::string> checkedSeries(const std::string& sourceSeries);
    // Adds `row`, or writes it over the template being changed, keeping what that one issued.
    bool save(RecurringInvoiceRow row);

    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    std::vector<Line> lines_;
    std::vector<std::string> invoiceSeries_;
    Fields fields_;
    std::optional<std::int64_t> chosen_;
    // Set while Modifica copies another invoice through Adauga.
    std::optional<std::int64_t> replacing_;
};

}  // namespace quorint
