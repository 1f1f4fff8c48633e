#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/documents/DocumentStore.h"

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
    // "Sterge": asks, then deletes the template of list row `row`; the invoices it issued
    // stay. True when deleted.
    bool Sterge(std::size_t row);

  private:
    bool refuse(const std::string& text);

    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    std::vector<Line> lines_;
    std::vector<std::string> invoiceSeries_;
    Fields fields_;
};

}  // namespace quorint
