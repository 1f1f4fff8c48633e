#pragma once

#include <string>

namespace quorint {

// How the mail tab shows its fields for the kind chosen.
struct MailControls {
    bool serverEditable = false;
    bool portEditable = false;
    bool emailEditable = false;
    std::string emailCaption{};
    bool passwordVisible = false;
    bool passwordEditable = false;
    bool authenticateVisible = false;
    bool authenticateEnabled = false;
    bool loginVisible = false;
    bool loginEditable = false;
};

}  // namespace quorint
