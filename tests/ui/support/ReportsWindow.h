#pragma once

#include "PrintCompany.h"
#include "core/collections/CancelRestoreModel.h"
#include "core/output/files/DocumentPdf.h"
#include "core/platform/Clock.h"
#include "core/platform/Prompter.h"
#include "core/reports/csv/CsvExportFile.h"
#include "core/reports/window/RapoarteModel.h"
#include "core/reports/window/ReportRowActions.h"
#include "ui/reports/FrmRapoarte.h"

namespace quorint::test {

// The reports window over a company whose documents are already stored (it reads its lists when
// it is made), put together as the program does: the PDF of a document, the row actions,
// cancelling and restoring, the CSV export with ";". Questions of cancelling and restoring go
// to `asking`, the rest to `prompter`; `mail` is what "Trimite email" opens.
struct ReportsWindow {
    ReportsWindow(PrintCompany& company, Prompter& prompter, const Clock& clock,
                  FrmRapoarte::MailOpener mail);
    ReportsWindow(PrintCompany& company, Prompter& prompter, Prompter& asking, const Clock& clock,
                  FrmRapoarte::MailOpener mail);

    DocumentPdf pdf;
    ReportRowActions actions;
    CancelRestoreModel cancelRestore;
    CsvExportFile exporter;
    RapoarteModel model;
    FrmRapoarte window;
};

}  // namespace quorint::test
