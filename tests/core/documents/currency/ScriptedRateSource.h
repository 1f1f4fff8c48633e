#pragma once

#include <deque>
#include <vector>

#include "core/documents/currency/RateSource.h"

namespace quorint::test {

// Answers each fetch with the next scripted reply (the last one again once the script runs
// out) and records the days asked for.
class ScriptedRateSource final : public RateSource {
  public:
    void reply(RateReply::Status status, std::vector<std::string> items = {}) {
        reply(RateReply{.status = status, .items = std::move(items)});
    }
    void reply(RateReply whole) { replies_.push_back(std::move(whole)); }
    void rates(std::string eur, std::string usd) {
        reply(RateReply::Status::Fetched, {std::move(eur), std::move(usd)});
    }

    RateReply fetch(RateDay day) override {
        days_.push_back(day);
        if (replies_.size() > 1) {
            RateReply next = replies_.front();
            replies_.pop_front();
            return next;
        }
        return replies_.empty() ? RateReply{} : replies_.front();
    }

    const std::vector<RateDay>& days() const { return days_; }

  private:
    std::deque<RateReply> replies_;
    std::vector<RateDay> days_;
};

}  // namespace quorint::test
