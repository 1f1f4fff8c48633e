#pragma once

#include <curl/curl.h>

#include <functional>
#include <memory>

namespace quorint {

// What the HTTP and SMTP clients share: libcurl started once per process, a handle that
// cleans up after itself, and the transfer, run in short steps with a hook between them when
// a window must keep handling its events during the wait.
class CurlTransfer {
  public:
    struct HandleCleanup {
        void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
    };
    using Handle = std::unique_ptr<CURL, HandleCleanup>;

    // A new handle; null when libcurl cannot make one.
    static Handle start();

    // curl_easy_perform, or the same transfer in steps with `whileWaiting` called between
    // them when it is set.
    static CURLcode perform(CURL* handle, const std::function<void()>& whileWaiting);
};

}  // namespace quorint
