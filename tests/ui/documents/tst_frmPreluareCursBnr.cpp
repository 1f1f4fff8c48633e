/*
 * Tests the currency-converter window over a rate service answering on 127.0.0.1. It checks the
 * fetched rate and captions, the key filter on the price, the result sent to the entry row, the
 * stored currency choice, and typing a rate by hand when the service is unreachable. Converter
 * wires server, HTTP client, rate source and rates through its member order, and open() then
 * builds the model and the window. The model's price sink appends each result to entryRow, so a
 * test can read what the editor's entry row would receive.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/MenuTexts.h"
#include "LocalHttpServer.h"
#include "ScriptedPrompter.h"
#include "core/documents/currency/DollarRateSource.h"
#include "core/documents/currency/ExchangeRates.h"
#include "core/documents/currency/PreluareCursBnrModel.h"
#include "core/foundation/settings/IniFile.h"
#include "core/platform/HttpClient.h"
#include "core/platform/LocalDate.h"
#include "core/platform/SystemClock.h"
#include "ui/documents/FrmPreluareCursBnr.h"

namespace quorint::test {

namespace fs = std::filesystem;

// The converter over a real rate service on 127.0.0.1, or over `url` when one is given, its
// result landing in a stand-in for the entry row's price box.
struct Converter {
    // A given url replaces the server's address while the server still runs and answers. The
    // offline test uses this to point at a port where nothing listens.
    explicit Converter(std::string url = {}) : baseUrl(url.empty() ? server.baseUrl() : url) {
        server.answer("/Preluare_curs_BNR/value.php?arg=azi",
                      {.status = 200, .body = "4.9712$4.5520", .contentType = "text/plain"});
    }
    // The window is shown but not waited for. Callers wait for activation before they type.
    FrmPreluareCursBnr& open() {
        // The "0.00" pattern gives results two decimals: 10 × 4.9712 = 49.712 shows as 49.71.
        model = std::make_unique<PreluareCursBnrModel>(
            rates, settings, [] { return RateOptions{}; }, "0.00", clock, prompter,
            [this](const std::string& price) { entryRow.push_back(price); });
        window = std::make_unique<FrmPreluareCursBnr>(*model);
        window->show();
        return *window;
    }
    template <typename Widget>
    Widget* find(const char* name) const {
        return window->findChild<Widget*>(name);
    }

    // Members initialise in declaration order. settings needs dir, baseUrl reads server in the
    // constructor, source needs http and baseUrl, and rates needs source.
    QTemporaryDir dir;
    fs::path settings = fs::path(dir.path().toStdString()) / "RO100.ini";
    LocalHttpServer server;
    std::string baseUrl;
    HttpClient http;
    DollarRateSource source{http, baseUrl};
    ExchangeRates rates{source};
    SystemClock clock;
    // Prompt text is ignored, and no answers are queued, since none of these tests is expected to
    // meet a question.
    ScriptedPrompter prompter{[](const std::string&) {}};
    std::vector<std::string> entryRow;
    std::unique_ptr<PreluareCursBnrModel> model;
    std::unique_ptr<FrmPreluareCursBnr> window;
};

class TstFrmPreluareCursBnr : public QObject {
    Q_OBJECT

  private slots:
    void typedPriceIsConvertedIntoTheEntryRow() {
        Converter converter;
        auto& window = converter.open();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QString today =
            QString::fromStdString(LocalDate::text(LocalDate::today(converter.clock)));
        QCOMPARE(window.windowTitle(),
                 "Cursul EURO (BNR) pentru data " + today + " este: 4.9712 lei");
        QCOMPARE(converter.find<QLineEdit>("txtCurs")->text(), QStringLiteral("4.9712"));
        QCOMPARE(withoutMnemonic(converter.find<QLabel>("lblCurs")->text()),
                 QStringLiteral("Curs EURO :"));
        auto* price = converter.find<QLineEdit>("txtPretValuta");
        QVERIFY(price->hasFocus());
        QCOMPARE(converter.find<QPushButton>("cmdPreluareCurs")->toolTip(),
                 QStringLiteral(" Preluare curs BNR ! "));

        // The light filter: a comma, letters and a second point never reach the box.
        QTest::keyClicks(price, QStringLiteral("1,0a.0.0"));
        // Of "1,0a.0.0", the comma, the letter and the second point are dropped, and the box shows
        // 10.00.
        QCOMPARE(price->text(), QStringLiteral("10.00"));
        auto* result = converter.find<QLineEdit>("txtRezultat");
        QCOMPARE(result->text(), QStringLiteral("49.71"));
        QVERIFY(result->isReadOnly());
        QVERIFY(result->font().bold());
        // Each recalculated result is pushed to the sink, so back() holds the latest one.
        QCOMPARE(converter.entryRow.back(), std::string("49.71"));

        // Escape in the price box closes the window.
        QTest::keyClick(price, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    void choosingTheDollarFetchesItsRate() {
        Converter converter;
        auto& window = converter.open();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* combo = converter.find<QComboBox>("cboValuta");
        // Two currencies are offered, with EURO first and selected at open.
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentText(), QStringLiteral("EURO"));
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), QStringLiteral("USD"));
        QCOMPARE(converter.find<QLineEdit>("txtCurs")->text(), QStringLiteral("4.5520"));
        QVERIFY(window.windowTitle().startsWith(QStringLiteral("Cursul USD (BNR)")));
        QCOMPARE(withoutMnemonic(converter.find<QLabel>("lblPretValuta")->text()),
                 QStringLiteral("Introduceti pretul unitar in USD :"));
        // The chosen currency is written to the settings file, under key Valuta in section Main.
        QCOMPARE(IniFile::INIread(converter.settings, "Main", "Valuta"), std::string("USD"));
    }

    void offlineTheCaptionSaysSo() {
        // Nobody listening where the service should be.
        Converter converter("http://127.0.0.1:1/");
        auto& window = converter.open();
        // With the fetch failed, the caption gives the connection message, the rate is left empty
        // and the label drops the currency name.
        QCOMPARE(
            window.windowTitle(),
            QStringLiteral("Nu exista conexiune la internet, Cursul BNR nu poate fi preluat !"));
        QCOMPARE(converter.find<QLineEdit>("txtCurs")->text(), QString());
        QCOMPARE(withoutMnemonic(converter.find<QLabel>("lblCurs")->text()),
                 QStringLiteral("Curs BNR:"));
        // The rate can still be typed by hand.
        QTest::keyClicks(converter.find<QLineEdit>("txtCurs"), QStringLiteral("5"));
        QTest::keyClicks(converter.find<QLineEdit>("txtPretValuta"), QStringLiteral("3"));
        // A hand-typed rate of 5 with a price of 3 gives 15.00, in the same two-decimal format.
        QCOMPARE(converter.find<QLineEdit>("txtRezultat")->text(), QStringLiteral("15.00"));
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstFrmPreluareCursBnr)
#include "tst_frmPreluareCursBnr.moc"
