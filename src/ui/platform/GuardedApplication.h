#pragma once

#include <QApplication>
#include <string>

namespace quorint {

class Prompter;

// The application object of the windows. A failure that escapes a window's handler (a read
// from a database file that vanished from the network, say) would end the program with every
// open editor; here it becomes a message and the program goes on. Writes already run in
// transactions, so what was saved before stays as it was.
class GuardedApplication : public QApplication {
  public:
    GuardedApplication(int& argc, char** argv);

    // Where the message goes once the windows can show one; until then, to the error output.
    void setPrompter(Prompter* prompter) { prompter_ = prompter; }

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    void report(const std::string& what);

    Prompter* prompter_ = nullptr;
    // A failure while the message of an earlier one is up goes only to the error output, so a
    // failing repaint cannot stack boxes without end.
    bool reporting_ = false;
};

}  // namespace quorint
