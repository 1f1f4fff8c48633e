#pragma once

namespace quorint {

// The editor's three tick boxes that keep the nomenclators by themselves (row 1 of tblSetari),
// members named after the columns; NULL reads as false.
struct AutoUpdateSwitches {
    bool AutoActualizareClienti = false;
    bool AutoActualizareProduse = false;
    bool AutoActualizareObservatii = false;

    friend bool operator==(const AutoUpdateSwitches&, const AutoUpdateSwitches&) = default;
};

}  // namespace quorint
