#pragma once

#include "core/efactura/spv/RedirectReceiver.h"

namespace quorint {

// The browser's return received on the loopback interface (IPv4, and IPv6 where there is
// one), while a small window waits with "Lipeste adresa" and "Renunta". Only a GET of the
// redirect's path is taken; anything else is answered "not found" and the wait goes on.
class QtRedirectReceiver final : public RedirectReceiver {
  public:
    Outcome receive(std::uint16_t port, const std::string& path,
                    const std::function<void()>& listening) override;
};

}  // namespace quorint
