/*
 * Wraps Qt's event dispatch so that an exception thrown by any event handler is caught here
 * instead of leaving the event loop. The error is written to the error output and, once a prompter
 * is set, also shown in an error box.
 */
#include "GuardedApplication.h"

#include <cstdio>
#include <exception>

#include "core/platform/Prompter.h"

namespace quorint {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        report(error.what());
    } catch (...) {
        report("eroare necunoscuta");
    }
    // False tells Qt that the event was not handled.
    return false;
}

void GuardedApplication::report(const std::string& what) {
    std::fprintf(stderr, "quorint: %s\n", what.c_str());
    if (prompter_ == nullptr || reporting_) {
        return;
    }
    // showMessage runs the box's own event loop, so a failure during that loop comes back into
    // report here.
    reporting_ = true;
    prompter_->showMessage(MessageIcon::Error,
                           "Operatia nu s-a putut incheia:\r\n" + what +
                               "\r\n\r\nCe era deja salvat a ramas neschimbat.",
                           "Quorint");
    reporting_ = false;
}

}  // namespace quorint
