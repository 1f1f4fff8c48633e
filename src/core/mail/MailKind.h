#pragma once

namespace quorint {

// The three mail accounts of a company; the value is the row's ID in tblMailAcount.
enum class MailKind { Quorint = 1, Smtp = 2, Gmail = 3 };

}  // namespace quorint
