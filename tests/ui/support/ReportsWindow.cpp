/*
 * Constructs the reports window's collaborators for a stored company. The three-prompter form
 * passes its one prompter as both prompter and asking.
 */
#include "ReportsWindow.h"

namespace quorint::test {

ReportsWindow::ReportsWindow(PrintCompany& company, Prompter& prompter, const Clock& clock,
                             FrmRapoarte::MailOpener mail)
    : ReportsWindow(company, prompter, prompter, clock, std::move(mail)) {}

// Members build in declaration order, which must keep pdf before actions; actions, cancelRestore
// and exporter before model; and model before window.
ReportsWindow::ReportsWindow(PrintCompany& company, Prompter& prompter, Prompter& asking,
                             const Clock& clock, FrmRapoarte::MailOpener mail)
    : pdf(company.db(), prompter, clock,
          DocumentPdf::Place{company.home(), "RO1", company.settingsFile(), "", true}),
      actions(company.db(), prompter, pdf),
      cancelRestore(company.db(), asking),
      exporter(company.home(), prompter, clock, ';'),
      model(company.db(), clock, actions, cancelRestore, exporter),
      window(model, std::move(mail)) {}

}  // namespace quorint::test
