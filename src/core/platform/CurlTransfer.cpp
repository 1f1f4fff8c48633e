/*
 * Wraps libcurl. start runs the global init once per process and returns an owning easy handle.
 * perform either blocks in curl_easy_perform or, when a hook is given, drives the same handle
 * through a temporary multi handle, calling the hook between short waits.
 */
#include "core/platform/CurlTransfer.h"

#include <mutex>

namespace quorint {

namespace {

struct MultiCleanup {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// How long the wait for the network sleeps between two calls of the waiting hook.
constexpr int kWaitStepMs = 20;

}  // namespace

CurlTransfer::Handle CurlTransfer::start() {
    static std::once_flag once;
    // call_once makes the global init run once, before any easy handle, even when several threads
    // reach start together.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return Handle(curl_easy_init());
}

CURLcode CurlTransfer::perform(CURL* handle, const std::function<void()>& whileWaiting) {
    if (!whileWaiting) return curl_easy_perform(handle);
    const std::unique_ptr<CURLM, MultiCleanup> multi(curl_multi_init());
    // When the multi handle cannot be made or the easy handle cannot join it, the transfer never
    // starts and the result is CURLE_FAILED_INIT.
    if (!multi || curl_multi_add_handle(multi.get(), handle) != CURLM_OK) {
        return CURLE_FAILED_INIT;
    }
    int running = 1;
    while (running > 0) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
        if (running > 0) {
            // Each wait lasts at most kWaitStepMs (20 ms), so the hook runs about every 20 ms even
            // on a silent connection.
            curl_multi_poll(multi.get(), nullptr, 0, kWaitStepMs, nullptr);
            whileWaiting();
        }
    }
    CURLcode result = CURLE_FAILED_INIT;
    int left = 0;
    // The transfer's own result comes from its DONE message; when a multi error ended the loop
    // first and no such message exists, the result stays CURLE_FAILED_INIT.
    while (const CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
        if (message->msg == CURLMSG_DONE) result = message->data.result;
    }
    // The easy handle is detached before the multi handle is cleaned up, so it stays the caller's
    // to reuse or free.
    curl_multi_remove_handle(multi.get(), handle);
    return result;
}

}  // namespace quorint
