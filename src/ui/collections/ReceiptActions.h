#pragma once

#include <cstdint>
#include <functional>
#include <utility>

class QWidget;

namespace quorint {

// What the program can do with a receipt just stored, offered by the post-save dialog of both
// collection windows: "Genereaza PDF" prints it, "Transmite email" opens the send dialog with
// it attached. A button whose action is missing stays disabled.
class ReceiptActions {
  public:
    using Action = std::function<void(std::int64_t collectionId)>;

    ReceiptActions() = default;
    ReceiptActions(Action print, Action mail) : print_(std::move(print)), mail_(std::move(mail)) {}

    // The post-save dialog for the collection with that ID, modal over `parent`.
    void offer(std::int64_t collectionId, QWidget* parent) const;

  private:
    Action print_;
    Action mail_;
};

}  // namespace quorint
