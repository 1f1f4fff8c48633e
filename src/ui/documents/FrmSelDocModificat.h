#pragma once

#include <memory>

#include "ui/documents/DocumentSelectorWindow.h"

namespace Ui {
class FrmSelDocModificat;
}

namespace quorint {

class Clock;
class Database;

// The choice of an issued document to modify, on the tabs "Modificare Proforme", "Modificare
// Facturi" (where it opens) and "Modificare Avize". The editor was prepared for a modification
// just before.
class FrmSelDocModificat : public DocumentSelectorWindow {
    Q_OBJECT

  public:
    FrmSelDocModificat(Database& db, const Clock& clock, DerivedDocuments& derived,
                       QWidget* parent = nullptr);
    ~FrmSelDocModificat() override;

  private:
    std::unique_ptr<Ui::FrmSelDocModificat> ui_;
};

}  // namespace quorint
