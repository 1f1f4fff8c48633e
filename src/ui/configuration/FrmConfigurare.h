#pragma once

#include <QDialog>
#include <QString>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>

#include "core/configuration/pictures/CompanyPictures.h"
#include "core/configuration/window/ConfigurationModel.h"

class QLabel;
class QLineEdit;
class QTreeWidget;

class QCheckBox;

namespace Ui {
class FrmConfigurare;
}

namespace quorint {

class AnafFill;

// frmConfigurare: the company's own data, bank accounts, series, VAT rates and program settings
// over ConfigurationModel. Modal; the content stays between openings of one run.
class FrmConfigurare : public QDialog {
    Q_OBJECT

  public:
    FrmConfigurare(ConfigurationModel& model, CompanyPictures& pictures, QWidget* parent = nullptr);
    ~FrmConfigurare() override;

    // Shows the window on a tab, loading the model on first use.
    void openOn(ConfigurationModel::Tab tab);
    // A document type without a series: the series tab with the type chosen and "1" as first
    // number.
    void openOnSeriesOf(const QString& seriesType);

    // Puts the mail accounts panel on the SMTP tab, which takes it over; the panel lives in
    // ui/mail over a model of its own.
    void setMailPanel(QWidget* panel);
    // Puts the e-Factura panel (the application registered with the authority and its
    // authorisation) on the e-Factura tab, which takes it over.
    void setSpvPanel(QWidget* panel);
    // The backup tab's folder and recipient, made over the tab's two backup boxes.
    void setBackupPanel(const std::function<QWidget*(QCheckBox* local, QCheckBox* email)>& make);
    // The company's own password, on the backup tab under the backup settings; `make` gets
    // what ends the program once the file has a new key.
    void setCompanyPasswordPanel(const std::function<QWidget*(std::function<void()> end)>& make);

    // The "ANAF" button beside the fiscal code fills the supplier tab through `fill`; without
    // one the button is hidden.
    void setAnafFill(AnafFill* fill);

    // Closing writes the accounts and rates and may keep the window open (a changed fiscal
    // code); a forced restart closes without the supplier-data question.
    void done(int result) override;

  signals:
    // The database mode changed: the user was told to restart, the program must end.
    void programMustEnd();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void bindSupplier();
    void bindAccounts();
    void bindSeries();
    void bindVatRates();
    void bindSettings();
    void refreshAll();
    void refreshSupplier();
    void refreshPictures();
    void refreshAccounts();
    void refreshSeries();
    void refreshVatRates();
    void refreshSettings();
    void showTab(ConfigurationModel::Tab tab);
    void pictureAction(CompanyPictures::Kind kind, bool import);
    void networkChoice(ProgramSettingsModel::Network result);
    // The server boxes as the settings hold them; kept as typed otherwise, until saved.
    void refreshServerFields();
    ServerSettingsModel::Fields serverFields() const;
    // The root certificate is asked for only with the modes that check the server's one.
    void showCertificateBox();
    // The user was told to restart: the window closes without the supplier-data question and
    // the program ends.
    void endProgram();
    // A click on a row (or Enter) calls `chosen` and shows the row's "Sterge" button when
    // `deletable`; the button and the Delete key call `remove`.
    void bindList(QTreeWidget* list, const std::function<void(std::size_t)>& chosen,
                  const std::function<bool(std::size_t)>& deletable,
                  const std::function<void(std::size_t)>& remove);
    // A "Sterge" button in the row's last column, shown while the row is current.
    void showRowButton(QTreeWidget* list, int row, bool shown, const std::function<void()>& action);

    std::unique_ptr<Ui::FrmConfigurare> ui_;
    ConfigurationModel& model_;
    CompanyPictures& pictures_;
    AnafFill* anaf_ = nullptr;
    bool programEnding_ = false;
    std::map<QObject*, std::function<void()>> rowDeletes_;
};

}  // namespace quorint
