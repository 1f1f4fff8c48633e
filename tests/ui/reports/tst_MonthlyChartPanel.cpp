/*
 * Drives MonthlyChartPanel against a fresh company database for each test, seeded with three RON
 * documents, and a settings file kept beside that database. Each slot builds a panel on the shared
 * database and settings path, shows it, then inspects its named children: the stacked widget's
 * current page, the radio buttons, the chart's series and axes, and the picture it renders. The
 * settings file works both ways: its Color and ChartType entries set up the panel, and clicks on
 * the type and currency options are read back from it with Setting::read. Qt Test runs init before
 * every slot, so each slot starts from a new database file and a rewritten settings file.
 */
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QRadioButton>
#include <QStackedWidget>
#include <QValueAxis>
#include <QtTest>
#include <cmath>
#include <optional>
#include <set>

#include "../support/Controls.h"
#include "Files.h"
#include "TempDir.h"
#include "TurnoverDocument.h"
#include "core/foundation/settings/Setting.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "ui/reports/MonthlyChartPanel.h"

namespace quorint::test {

// One temporary directory serves the whole run; init numbers each company file, so a slot never
// reopens the database of an earlier slot.
class TstMonthlyChartPanel : public QObject {
    Q_OBJECT

  private:
    TempDir dir_;
    // Empty until init emplaces a database; every slot dereferences it, so init must have run
    // first.
    std::optional<Database> db_;
    // Same path as the database with the extension changed to .ini; it is handed to each panel and
    // read back by Setting::read.
    std::filesystem::path settings_;
    // Counter for the database file names: the first init makes RO1.db, the second RO2.db, and so
    // on.
    int companies_ = 0;

    // Stores one document of kind Factura with the given date, total and currency strings in the
    // current database.
    void add(const char* date, const char* total, const char* currency) {
        addTurnoverDocument(*db_, "Factura", date, total, currency);
    }

    // Distinct colours of the chart's rendered picture: a white or one-colour picture is blank.
    static std::size_t colours(QWidget& view) {
        // The picture is the widget painted into an image, so the widget must be shown and sized
        // before this is called.
        const QImage picture = view.grab().toImage();
        std::set<QRgb> seen;
        // Samples every second pixel in each direction, which keeps the set small: a 100 by 60
        // picture gives 50 by 30 samples.
        for (int y = 0; y < picture.height(); y += 2) {
            for (int x = 0; x < picture.width(); x += 2) seen.insert(picture.pixel(x, y));
        }
        // Counts distinct colours, not pixels: a chart with axes, bars and labels gives many, a
        // white or one-colour picture gives one.
        return seen.size();
    }

  private slots:
    void init() {
        // The counter is incremented before use, so the first file is RO1.db.
        const auto file = dir_.path() / ("RO" + std::to_string(++companies_) + ".db");
        // Creates the company database under password "pw"; the same password opens it on the next
        // line.
        CompanySchema::Creaza_Baza_Date_Firma(file, "pw", "Firma SRL", "RO1", {});
        // emplace destroys the database of the previous slot before holding the new one.
        db_.emplace(Database::open(file, "pw"));
        settings_ = file;
        settings_.replace_extension(".ini");
        // Color=Grafic makes the panel show, as the last slot checks, and ChartType=2dBar is the
        // choice the first slot finds ticked as OptionLegend4.
        Files::write(settings_, "[MyQuorint]\r\nColor=Grafic\r\nChartType=2dBar\r\n");
        // Three RON amounts over two years: March 2014 100.00, March 2015 250.00 and May 2015
        // 75.00, so March has a value in both years and May only in 2015.
        add("2014-03-10 00:00:00", "100.00", "RON");
        add("2015-03-02 00:00:00", "250.00", "RON");
        add("2015-05-15 00:00:00", "75.00", "RON");
    }

    void rendersTheChartOffscreenNotBlank() {
        MonthlyChartPanel panel(*db_, settings_);
        // A fixed size gives the chart room to draw its axes and bars before the picture is
        // grabbed.
        panel.resize(800, 500);
        panel.show();
        // Waits until the window system has exposed the panel; grabbing earlier could give an
        // unpainted picture.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto* view = child<QChartView>(panel, "chtRapoarte");
        // RON has documents, so the stack shows the chart view, not the placeholder page.
        QCOMPARE(child<QStackedWidget>(panel, "stkChart")->currentWidget(), view);
        QVERIFY(child<QRadioButton>(panel, "OptionLegend4")->isChecked());
        QVERIFY(child<QRadioButton>(panel, "OptionRON")->isChecked());
        // Years along the axis, one bar set per month.
        const auto series = view->chart()->series();
        // A single QBarSeries holds all twelve months.
        QCOMPARE(static_cast<int>(series.size()), 1);
        auto* bars = qobject_cast<QBarSeries*>(series.first());
        QVERIFY(bars != nullptr);
        QCOMPARE(bars->count(), 12);
        // Index 2 is the third month, March, labelled in Romanian.
        QCOMPARE(bars->barSets().at(2)->label(), QString("Martie"));
        // Along each bar set, index 0 is 2014 and index 1 is 2015: March 2014 holds 100.00 and
        // March 2015 holds 250.00.
        QCOMPARE(bars->barSets().at(2)->at(0), 100.0);
        QCOMPARE(bars->barSets().at(2)->at(1), 250.0);
        // May 2014 had no document, so its bar is present with 0, not left out.
        QCOMPARE(bars->barSets().at(4)->at(0), 0.0);
        QVERIFY2(colours(*view) > 10, "the chart rendered blank");
        // The amounts axis is marked at round numbers: a step of 1, 2 or 5 times a power of
        // ten, from 0 to a whole number of steps above the highest month.
        auto* amounts = qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Vertical).first());
        // The cast yields null unless the vertical axis is a QValueAxis.
        QVERIFY(amounts != nullptr);
        QCOMPARE(amounts->min(), 0.0);
        // 250.00 is the highest month, so the axis must reach it.
        QVERIFY(amounts->max() >= 250.0);
        // With ticks spaced evenly from 0, the step is max divided by (ticks - 1): a max of 300
        // with 7 ticks gives a step of 50.
        const double step = amounts->max() / (amounts->tickCount() - 1);
        // The power of ten at or below the step: for 50, log10 is about 1.70, its floor 1, so the
        // scale is 10.
        const double scale = std::pow(10.0, std::floor(std::log10(step)));
        // For a step of 50 this gives 5, which passes; a step of 30 would give 3 and fail.
        const double leading = step / scale;
        // qFuzzyCompare absorbs the rounding left by the division and pow.
        QVERIFY2(qFuzzyCompare(leading, 1.0) || qFuzzyCompare(leading, 2.0) ||
                     qFuzzyCompare(leading, 5.0),
                 qPrintable(QString::number(step)));
    }

    void typesSwitchWithoutRereadingAndAreRemembered() {
        MonthlyChartPanel panel(*db_, settings_);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto* view = child<QChartView>(panel, "chtRapoarte");
        // One row of the table: the option clicked, the ChartType value it must store, the number
        // of series expected, and whether the last series is a line series.
        struct Case {
            const char* option;
            const char* stored;
            int series;
            bool lines;
        };
        // The 3D line type draws a shadow behind each month's line.
        for (const Case& c :
             {Case{"OptionLegend2", "2dLine", 12, true}, Case{"OptionLegend1", "3dLine", 24, true},
              Case{"OptionLegend3", "3dBar", 1, false}}) {
            // A real click on the radio button, so the panel reacts through its own signal
            // handling.
            QTest::mouseClick(child<QRadioButton>(panel, c.option), Qt::LeftButton);
            // The choice is written to the settings file at once, under the MyQuorint section.
            QCOMPARE(QString::fromStdString(Setting::read(settings_, "MyQuorint", "ChartType")),
                     QString(c.stored));
            // 2dLine draws 12 series, one line per month; 3dLine draws 24, a line and its shadow
            // per month; 3dBar draws 1, as the bar chart does.
            QCOMPARE(static_cast<int>(view->chart()->series().size()), c.series);
            // For the line types the last series is a QLineSeries; for 3dBar it is not.
            QCOMPARE(qobject_cast<QLineSeries*>(view->chart()->series().last()) != nullptr,
                     c.lines);
            // The option's name is the failure message, so a blank picture points at the type that
            // drew it.
            QVERIFY2(colours(*view) > 10, c.option);
        }
    }

    void aCurrencyWithNothingShowsThePlaceholderAndKeepsTheCurrencies() {
        MonthlyChartPanel panel(*db_, settings_);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The seed holds no EUR document, so this currency has nothing to draw.
        QTest::mouseClick(child<QRadioButton>(panel, "OptionEUR"), Qt::LeftButton);
        // The currency choice is remembered in the settings file as ChartCurrency.
        QCOMPARE(QString::fromStdString(Setting::read(settings_, "MyQuorint", "ChartCurrency")),
                 QString("EUR"));
        QCOMPARE(child<QStackedWidget>(panel, "stkChart")->currentWidget(),
                 child<QWidget>(panel, "pagPlaceholder"));
        // A short text says why the chart is empty and when it fills.
        auto* text = child<QLabel>(panel, "lblPlaceholder");
        QVERIFY(text->isVisible());
        QCOMPARE(text->text(), QString("Graficul valorii documentelor emise, luna de luna, apare "
                                       "aici dupa primul document in EUR."));
        // The legend box hides with the chart, while the currency box stays visible so another
        // currency can still be picked.
        QVERIFY(!child<QGroupBox>(panel, "fraLegend")->isVisible());
        QVERIFY(child<QGroupBox>(panel, "fraMoneda")->isVisible());

        // A first EUR document arrives while the panel is open.
        add("2016-01-04 00:00:00", "10.00", "EUR");
        // refresh is called after the insert so the panel reads the new EUR document; the stack
        // then goes back to the chart view.
        panel.refresh();
        QCOMPARE(child<QStackedWidget>(panel, "stkChart")->currentWidget(),
                 static_cast<QWidget*>(child<QChartView>(panel, "chtRapoarte")));
        QVERIFY(child<QGroupBox>(panel, "fraLegend")->isVisible());
    }

    void hiddenUnlessTheBackgroundIsTheChart() {
        // Overwrites the settings with Color=Mocha and no ChartType entry.
        Files::write(settings_, "[MyQuorint]\r\nColor=Mocha\r\n");
        // The panel is given a parent, so its visibility follows the shown host, and the host
        // deletes it at the end of the slot.
        QWidget host;
        auto* panel = new MonthlyChartPanel(*db_, settings_, &host);
        host.show();
        panel->refresh();
        // The host is shown, yet the panel stays hidden under Color=Mocha.
        QVERIFY(!panel->isVisible());
        Files::write(settings_, "[MyQuorint]\r\nColor=Grafic\r\n");
        // The same panel, refreshed after Color=Grafic is written, shows itself.
        panel->refresh();
        QVERIFY(panel->isVisible());
        // The choices the file lacked are written with their defaults.
        QCOMPARE(QString::fromStdString(Setting::read(settings_, "MyQuorint", "ChartType")),
                 QString("3dLine"));
    }
};

}  // namespace quorint::test

// Builds a main that creates the application object and runs every private slot, with init before
// each.
QTEST_MAIN(quorint::test::TstMonthlyChartPanel)
#include "tst_MonthlyChartPanel.moc"
