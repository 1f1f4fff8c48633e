#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "core/efactura/spv/SpvClient.h"
#include "core/efactura/spv/SpvService.h"
#include "core/platform/CollectingPrompter.h"

namespace quorint {

class Clock;
class Database;

// What the program does by itself with the e-Factura online system while it is open: at start
// and every kInterval it asks the state of the invoices in progress and keeps the authority's
// answers. A company that has not authorised the program is left alone, and nothing is asked
// while no invoice is in progress. Nothing is shown as it happens: what changed and what failed
// wait in notice(), beside the invoices whose time to reach the system runs out.
class SpvFollower {
  public:
    static constexpr std::chrono::minutes kInterval{5};

    SpvFollower(Database& db, const Clock& clock, SpvClient client,
                std::filesystem::path archiveFolder);

    // One round; true when the system was asked.
    bool Urmareste();

    // What the dashboard says of e-Factura, empty when nothing: the invoices whose time runs
    // out (once the company registered its application: before, the program cannot know
    // what went up through the authority's own site), the invoices decided in the rounds so
    // far, and why the last round could not ask.
    std::string notice();

  private:
    // "HH:MM", local time.
    std::string time() const;

    Database& db_;
    const Clock& clock_;
    CollectingPrompter told_;
    SpvService service_;
    std::string decided_;
    std::string failure_;
};

}  // namespace quorint
