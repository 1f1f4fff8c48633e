/*
 * Drives the editor's currency combo by keyboard inside the full main window and checks that the
 * rate box, the converter button and the converter's tooltip switch together. The rates come from
 * an HTTP server on loopback. init builds the parts in order of dependence: server, HTTP client,
 * rate source, exchange rates, currency model, then the window. The window gets a factory that
 * builds a converter model over the same rates and settings file. cleanup hides any tooltip, then
 * drops the window before the models and harness it was built over.
 */
#include <QAction>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <memory>

#include "../support/MainWindowHarness.h"
#include "LocalHttpServer.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/documents/currency/CurrencyModel.h"
#include "core/documents/currency/DollarRateSource.h"
#include "core/documents/currency/ExchangeRates.h"
#include "core/documents/currency/PreluareCursBnrModel.h"
#include "core/platform/HttpClient.h"

namespace quorint::test {

// The editor with its currency and converter over a rate service on 127.0.0.1, put together as
// the program does.
class TstEditorCurrency : public QObject {
    Q_OBJECT

  private:
    // Every member is rebuilt by init for each test function, each one from the one before it, so
    // a member must not be reset while something built from it is still alive.
    std::unique_ptr<MainWindowHarness> main_;
    std::unique_ptr<LocalHttpServer> server_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<DollarRateSource> source_;
    std::unique_ptr<ExchangeRates> rates_;
    std::unique_ptr<CurrencyModel> currency_;
    std::unique_ptr<FrmMain> window_;

    // Lets the tests reach any widget of the main window by its objectName alone.
    template <typename T>
    T* find(const char* name) {
        return child<T>(*window_, name);
    }

    // The text the pointer resting on `widget` brings up.
    static QString tipShownOver(QWidget* widget) {
        // Sends the same ToolTip help event Qt sends when the pointer rests at the centre, so the
        // widget's own tooltip handling runs. An empty result means no tip came up.
        const QPoint centre = widget->rect().center();
        QHelpEvent help(QEvent::ToolTip, centre, widget->mapToGlobal(centre));
        QApplication::sendEvent(widget, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

  private slots:
    void init() {
        main_ = std::make_unique<MainWindowHarness>();
        // An active invoice series starting at number 1, so Mnu_factura has a series to open a new
        // invoice on.
        DocumentSeriesStore(main_->db())
            .add({.FurnizorTipDocument = "Factura",
                  .FurnizorSerieDocument = "A",
                  .FurnizorPrimulNrDocument = 1,
                  .FurnizorNrCurentDocument = 1,
                  .FurnizorSerieActiva = "activ"});
        server_ = std::make_unique<LocalHttpServer>();
        // This is the only path the server answers. Its body carries both rates, which the cases
        // below expect as 4.9712 for EURO and 4.5520 for USD.
        server_->answer("/Preluare_curs_BNR/value.php?arg=azi",
                        {.status = 200, .body = "4.9712$4.5520", .contentType = "text/plain"});
        http_ = std::make_unique<HttpClient>();
        source_ = std::make_unique<DollarRateSource>(*http_, server_->baseUrl());
        rates_ = std::make_unique<ExchangeRates>(*source_);
        const auto settings = main_->company().settingsFile;
        // Both the currency model and the converter factory get the same settings path and a
        // lambda that returns default RateOptions on each call.
        currency_ = std::make_unique<CurrencyModel>(
            *rates_, settings, [] { return RateOptions{}; }, main_->prompter());
        // The editor gets its currency model before attachEditor hands the editor to the window.
        main_->editor().setCurrency(*currency_);
        window_ = std::make_unique<FrmMain>(main_->model(), main_->exitSequence());
        window_->attachEditor(main_->editor(), main_->clock(), settings,
                              [this, settings](PreluareCursBnrModel::PriceSink toEntryRow) {
                                  return std::make_unique<PreluareCursBnrModel>(
                                      *rates_, settings, [] { return RateOptions{}; },
                                      main_->editor().lines().valuePattern(), main_->clock(),
                                      main_->prompter(), std::move(toEntryRow));
                              });
        window_->show();
        window_->activateWindow();
        // Key clicks below go to the focused widget, so the window has to be active before any
        // test starts.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    void cleanup() {
        // A tip raised by tipShownOver stays up otherwise, and the next test's QToolTip::isVisible
        // could read it.
        QToolTip::hideText();
        // The window goes first because it was built over the editor and the currency model, which
        // live in main_ and currency_.
        window_.reset();
        currency_.reset();
        main_.reset();
    }

    // The converter belongs to documents in lei: there it shows with its tip " Exchange ! ";
    // a foreign currency brings the rate and takes the converter and its tip away.
    void theConverterAndItsTipFollowTheCurrency() {
        // Opening an invoice has to switch the stacked pages to the editor frame.
        find<QAction>("Mnu_factura")->trigger();
        QCOMPARE(find<QStackedWidget>("stkPages")->currentWidget()->objectName(),
                 QStringLiteral("fraEditor"));
        auto* choice = find<QComboBox>("cboSelectieValuta");
        auto* converter = find<QToolButton>("cmdConvertor");
        // A new document starts in lei, with the converter shown and the rate box hidden.
        QCOMPARE(choice->currentText(), QStringLiteral("RON (Leu)"));
        QVERIFY(converter->isVisible());
        QCOMPARE(tipShownOver(converter), QStringLiteral(" Exchange ! "));
        // Hidden here so that the final tipShownOver check cannot pass on this older tip.
        QToolTip::hideText();

        struct Case {
            Qt::Key key;
            QString caption;
            QString rate;
            bool converterShown;
            QString tip;
        };
        // Down moves from RON to EURO to USD, and Home returns to RON. Each step checks that the
        // rate box is visible exactly when the converter is not, that the rate is the fetched one
        // (empty in lei), and that the tooltip property itself is emptied for a foreign currency.
        const Case cases[] = {
            {Qt::Key_Down, QStringLiteral("EURO"), QStringLiteral("4.9712"), false, QString()},
            {Qt::Key_Down, QStringLiteral("USD"), QStringLiteral("4.5520"), false, QString()},
            {Qt::Key_Home, QStringLiteral("RON (Leu)"), QString(), true,
             QStringLiteral(" Exchange ! ")},
        };
        for (const Case& c : cases) {
            choice->setFocus();
            QTest::keyClick(choice, c.key);
            QCOMPARE(choice->currentText(), c.caption);
            QCOMPARE(find<QLineEdit>("txtCursValutar")->isVisible(), !c.converterShown);
            QCOMPARE(find<QLineEdit>("txtCursValutar")->text(), c.rate);
            QCOMPARE(converter->isVisible(), c.converterShown);
            QCOMPARE(converter->toolTip(), c.tip);
        }
        // Back in lei, a real hover brings the tip up again, not just the property.
        QCOMPARE(tipShownOver(converter), QStringLiteral(" Exchange ! "));
        // The editor's own rate button has a tip spaced differently from the converter window's
        // button.
        QCOMPARE(find<QToolButton>("cmdPreluareCurs")->toolTip(),
                 QStringLiteral("  Preluare curs BNR !  "));
        // The scripted prompter recorded no prompt it was not told to expect while the currency
        // changed.
        QVERIFY(main_->prompter().unexpected().empty());
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstEditorCurrency)
#include "tst_EditorCurrency.moc"
