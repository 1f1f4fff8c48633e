#pragma once

#include <filesystem>

namespace quorint {

// The places 1 to AlertWindowModel::kSlots where notifications stack, shared by every agent of
// the user that runs at the same time. A slot is a lock on a small file of `folder`; the
// system lets it go when its holder ends, also when the holder is killed, so a crashed agent
// never keeps a slot.
class AlertSlots {
  public:
    explicit AlertSlots(std::filesystem::path folder);
    ~AlertSlots();
    AlertSlots(const AlertSlots&) = delete;
    AlertSlots& operator=(const AlertSlots&) = delete;

    // Takes the lowest free slot and keeps it until this object ends. When all are taken, or
    // the folder cannot hold the locks, the lowest slot is shared: a notification covering
    // another is better than none.
    int take();

  private:
    std::filesystem::path folder_;
    int descriptor_ = -1;
};

}  // namespace quorint
