/*
 * Draws a Qt chart of monthly amounts per year from a ChartTable, in the type and currency held by
 * ChartSettings. refresh() reads the settings, checks the matching radio buttons, reads the table
 * from the database for the currency, and calls draw(). Changing the type only redraws the held
 * table; changing the currency refreshes. The refreshing_ flag keeps the radio buttons checked by
 * refresh(), and the show event from its show(), from starting another refresh.
 */
#include "ui/reports/MonthlyChartPanel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <utility>

#include "core/reports/chart/MonthlyChart.h"
#include "core/text/AmountText.h"
#include "ui_MonthlyChartPanel.h"

namespace quorint {

namespace {

// What a chart draws: sums become plotted positions, never amounts again.
double plotted(const Amount& amount) {
    // Converts through the amount's plain text; a text QString cannot parse gives 0.
    return QString::fromStdString(AmountText::plain(amount)).toDouble();
}

QStringList yearLabels(const ChartTable& table) {
    QStringList labels;
    for (const int year : table.years) labels << QString::number(year);
    return labels;
}

// Faint bars on white: the picture in the chart's place while there is nothing to chart.
QPixmap placeholderPicture() {
    // Draws six grey bars 24 px wide, every 36 px from x 20, standing on y 150, over a line from x
    // 10 to 230. The last bar spans x 200 to 224, from y 10 down.
    QPixmap picture(240, 160);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(225, 225, 225));
    const std::array<int, 6> heights{50, 90, 70, 120, 100, 140};
    for (std::size_t i = 0; i < heights.size(); ++i) {
        painter.drawRect(20 + static_cast<int>(i) * 36, 150 - heights[i], 24, heights[i]);
    }
    painter.setPen(QColor(200, 200, 200));
    painter.drawLine(10, 150, 230, 150);
    return picture;
}

// Depth for the "3D" types: bars shaded from light to dark, lines with a darker shadow
// behind them, offset down and to the right.
void addBars(QChart& chart, const ChartTable& table, bool depth, QBarCategoryAxis* axisX,
             QValueAxis* axisY) {
    // One bar set per month, holding one value per table row, so bars group by year on the
    // category axis.
    auto* series = new QBarSeries;
    for (std::size_t month = 0; month < ChartTable::kMonths.size(); ++month) {
        auto* set = new QBarSet(QString::fromUtf8(ChartTable::kMonths[month]));
        for (const auto& row : table.cells) *set << plotted(row[month]);
        series->append(set);
    }
    // The series joins the chart before its axes are attached, because Qt attaches axes only to
    // series already in a chart.
    chart.addSeries(series);
    if (depth) {
        for (QBarSet* set : series->barSets()) {
            const QColor colour = set->color();
            // Object-bounding coordinates make 0 to 1 span each bar's width, so each bar runs
            // light on the left to dark on the right.
            QLinearGradient shade(0, 0, 1, 0);
            shade.setCoordinateMode(QGradient::ObjectBoundingMode);
            shade.setColorAt(0, colour.lighter(135));
            shade.setColorAt(1, colour.darker(150));
            set->setBrush(shade);
            set->setBorderColor(colour.darker(170));
        }
    }
    series->attachAxis(axisX);
    series->attachAxis(axisY);
}

void addLines(QChart& chart, const ChartTable& table, bool depth, QBarCategoryAxis* axisX,
              QValueAxis* axisY, double shadowOffset) {
    // One line per month, with x the row index, so points sit on the year categories.
    for (std::size_t month = 0; month < ChartTable::kMonths.size(); ++month) {
        auto* line = new QLineSeries;
        line->setName(QString::fromUtf8(ChartTable::kMonths[month]));
        // A single year is a single point, which only shows as a point.
        line->setPointsVisible(true);
        for (std::size_t row = 0; row < table.cells.size(); ++row) {
            line->append(static_cast<double>(row), plotted(table.cells[row][month]));
        }
        QLineSeries* shadow = nullptr;
        if (depth) {
            // Drawn first, so the line lies over its shadow.
            shadow = new QLineSeries;
            for (const QPointF& point : line->points()) {
                // The shadow sits 0.03 of a category to the right and shadowOffset lower. With a
                // highest value of 20000, that is 300 lower.
                shadow->append(point.x() + 0.03, point.y() - shadowOffset);
            }
            chart.addSeries(shadow);
            shadow->attachAxis(axisX);
            shadow->attachAxis(axisY);
            // Legend markers exist only once the series is in the chart, so they are hidden here
            // to keep one legend entry per month.
            for (QLegendMarker* marker : chart.legend()->markers(shadow)) marker->setVisible(false);
        }
        chart.addSeries(line);
        line->attachAxis(axisX);
        line->attachAxis(axisY);
        if (shadow != nullptr) {
            // The line's colour is read after it joined the chart, when the theme has given it
            // one.
            shadow->setPen(QPen(line->color().darker(220), 5));
            shadow->setOpacity(0.45);
            QPen pen = line->pen();
            pen.setWidth(3);
            line->setPen(pen);
        }
    }
}

}  // namespace

MonthlyChartPanel::MonthlyChartPanel(Database& db, std::filesystem::path companySettingsFile,
                                     QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::MonthlyChartPanel>()),
      db_(db),
      settings_(std::move(companySettingsFile)) {
    ui_->setupUi(this);
    ui_->picPlaceholder->setPixmap(placeholderPicture());
    ui_->chtRapoarte->setRenderHint(QPainter::Antialiasing);
    using Type = ChartSettings::Type;
    // Each type button, when switched on, chooses its type.
    const std::pair<QRadioButton*, Type> types[] = {{ui_->OptionLegend1, Type::Line3d},
                                                    {ui_->OptionLegend2, Type::Line2d},
                                                    {ui_->OptionLegend3, Type::Bar3d},
                                                    {ui_->OptionLegend4, Type::Bar2d}};
    for (const auto& [option, type] : types) {
        connect(option, &QRadioButton::toggled, this, [this, type = type](bool on) {
            // toggled fires for the button switched off too, so only the one switched on acts.
            // Checks made by refresh() are ignored.
            if (on && !refreshing_) chooseType(type);
        });
    }
    const std::pair<QRadioButton*, const char*> currencies[] = {
        {ui_->OptionRON, "RON"}, {ui_->OptionEUR, "EUR"}, {ui_->OptionUSD, "USD"}};
    for (const auto& [option, currency] : currencies) {
        connect(option, &QRadioButton::toggled, this, [this, currency = currency](bool on) {
            if (on && !refreshing_) chooseCurrency(currency);
        });
    }
}

MonthlyChartPanel::~MonthlyChartPanel() = default;

void MonthlyChartPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Showing the panel reloads it, unless the show came from refresh() itself.
    if (!refreshing_) refresh();
}

void MonthlyChartPanel::refresh() {
    // When the settings say the chart is not shown, the panel hides without reading data.
    if (!settings_.shown()) {
        hide();
        return;
    }
    refreshing_ = true;
    settings_.AfisazaRapoarteGrafic();
    using Type = ChartSettings::Type;
    // Any type other than the first three checks the last button.
    QRadioButton* const typeOption = settings_.type() == Type::Line3d   ? ui_->OptionLegend1
                                     : settings_.type() == Type::Line2d ? ui_->OptionLegend2
                                     : settings_.type() == Type::Bar3d  ? ui_->OptionLegend3
                                                                        : ui_->OptionLegend4;
    typeOption->setChecked(true);
    // Any currency other than EUR or USD checks RON.
    QRadioButton* const currencyOption = settings_.currency() == "EUR"   ? ui_->OptionEUR
                                         : settings_.currency() == "USD" ? ui_->OptionUSD
                                                                         : ui_->OptionRON;
    currencyOption->setChecked(true);
    // The table is read again from the database, for the current currency.
    table_ = MonthlyChart(db_).Afisare_Situatii(settings_.currency());
    draw();
    show();
    // Cleared only after show(), so the show event raised there does not refresh again.
    refreshing_ = false;
}

void MonthlyChartPanel::draw() {
    // The legend frame is hidden while the placeholder stands in for the chart.
    ui_->fraLegend->setVisible(!table_.empty());
    if (table_.empty()) {
        ui_->lblPlaceholder->setText(
            QStringLiteral("Graficul valorii documentelor emise, luna de luna, apare aici dupa "
                           "primul document in %1.")
                .arg(QString::fromStdString(settings_.currency())));
        ui_->stkChart->setCurrentWidget(ui_->pagPlaceholder);
        return;
    }
    auto* chart = new QChart;
    chart->setBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    auto* axisX = new QBarCategoryAxis;
    axisX->append(yearLabels(table_));
    auto* axisY = new QValueAxis;
    double highest = 0;
    for (const auto& row : table_.cells) {
        for (const Amount& cell : row) highest = std::max(highest, plotted(cell));
    }
    // The range top is 10% above the highest value, so 20000 gives 22000 before rounding. All
    // zeros give 0 to 1, so the axis still has a range.
    axisY->setRange(0, highest > 0 ? highest * 1.1 : 1);
    // Marks at round amounts: the range widened to whole steps of 1, 2 or 5 times a power of ten.
    axisY->applyNiceNumbers();
    axisY->setLabelFormat("%.0f");
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    using Type = ChartSettings::Type;
    const Type type = settings_.type();
    if (type == Type::Bar3d || type == Type::Bar2d) {
        addBars(*chart, table_, type == Type::Bar3d, axisX, axisY);
    } else {
        addLines(*chart, table_, type == Type::Line3d, axisX, axisY, highest * 0.015);
    }
    // The view does not free the chart it gives up, so the old chart is deleted after the new one
    // is set.
    QChart* previous = ui_->chtRapoarte->chart();
    ui_->chtRapoarte->setChart(chart);
    delete previous;
    ui_->stkChart->setCurrentWidget(ui_->chtRapoarte);
}

void MonthlyChartPanel::chooseType(ChartSettings::Type type) {
    // Only the drawing changes; the held table is reused.
    settings_.setType(type);
    draw();
}

void MonthlyChartPanel::chooseCurrency(const char* currency) {
    // A new currency needs a new table, so the whole panel refreshes.
    settings_.setCurrency(currency);
    refresh();
}

}  // namespace quorint
