#pragma once

#include <QWidget>
#include <filesystem>
#include <memory>

#include "core/reports/chart/ChartSettings.h"
#include "core/reports/chart/ChartTable.h"

namespace Ui {
class MonthlyChartPanel;
}

namespace quorint {

class Database;

// The dashboard's monthly turnover chart: years as categories, months as series, in the type
// and currency chosen beside it; a placeholder picture where there is nothing to chart. The
// panel hides itself while the dashboard's background is not the chart.
class MonthlyChartPanel : public QWidget {
    Q_OBJECT

  public:
    MonthlyChartPanel(Database& db, std::filesystem::path companySettingsFile,
                      QWidget* parent = nullptr);
    ~MonthlyChartPanel() override;

    // Reads the choices and rebuilds the chart from the database.
    void refresh();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Draws the held data in the chosen type; the data is not read again.
    void draw();
    void chooseType(ChartSettings::Type type);
    void chooseCurrency(const char* currency);

    std::unique_ptr<Ui::MonthlyChartPanel> ui_;
    Database& db_;
    ChartSettings settings_;
    ChartTable table_;
    bool refreshing_ = false;
};

}  // namespace quorint
