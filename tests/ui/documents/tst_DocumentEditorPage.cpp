#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "../support/MainWindowHarness.h"
#include "../support/ShownWindows.h"
#include "Rows.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/SetariStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/foundation/settings/IniFile.h"
#include "core/nomenclators/ClientStore.h"
#include "core/nomenclators/ProductStore.h"

namespace quorint::test {

class TstDocumentEditorPage : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<MainWindowHarness> main_;

    template <typename T>
    T* find(const char* name) {
        return main_->find<T>(name);
    }

    // Key by key, as a keyboard types them; a letter without a key of its own (ț) comes as its
    // text, as a keyboard layout sends it.
    void type(QWidget* field, const QString& text) {
        field->setFocus();
        for (const QChar letter : text) {
            if (letter.unicode() < 0x80) {
                QTest::keyClick(field, letter.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(letter),
                                    Qt::NoModifier);
            }
        }
    }

    // Picks a rate item with the arrow keys, as a user does in a closed drop-down list.
    void chooseRate(QComboBox* rates, const QString& item) {
        const int wanted = rates->findText(item);
        QVERIFY(wanted >= 0);
        rates->setFocus();
        while (rates->currentIndex() != wanted) {
            QTest::keyClick(rates, rates->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
        }
    }

    void enterLine(const QString& name, const QString& quantity, const QString& price,
                   const QString& rate, bool includesVat) {
        type(find<QComboBox>("cboProdus")->lineEdit(), name);
        type(find<QLineEdit>("txtUM"), QStringLiteral("buc"));
        type(find<QLineEdit>("txtCantitate"), quantity);
        QTest::mouseClick(find<QRadioButton>(includesVat ? "optPretIncTVA_Da" : "optPretIncTVA_Nu"),
                          Qt::LeftButton);
        chooseRate(find<QComboBox>("cboCotaTVA"), rate);
        type(find<QLineEdit>("txtPretUM"), price);
        QTest::keyClick(find<QLineEdit>("txtPretUM"), Qt::Key_Return);
    }

  private slots:
    void init() {
        main_ = std::make_unique<MainWindowHarness>();
        Database& db = main_->db();
        VatRateStore rates(db);
        // Only these rates, in this order, whatever a new company starts with.
        rates.replaceAll({
            VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "Redusa", .ValoareCotaTVA = 9, .CotaTVADefault = "x"},
        });
        DocumentSeriesStore(db).add({.FurnizorTipDocument = "Factura",
                                     .FurnizorSerieDocument = "A",
                                     .FurnizorPrimulNrDocument = 7,
                                     .FurnizorNrCurentDocument = 7,
                                     .FurnizorSerieActiva = "activ"});
        ClientStore(db).add(
            {.ClientNume = "Agro Nord SRL", .ClientJudet = "Cluj", .ClientCodFiscal = "RO123"});
        auto switches = SetariStore(db).loadAutoUpdateSwitches();
        switches.AutoActualizareClienti = true;
        switches.AutoActualizareProduse = true;
        SetariStore(db).saveAutoUpdateSwitches(switches);

        QVERIFY(main_->show());
    }

    void cleanup() { main_.reset(); }

    void aWholeInvoiceIsWrittenAndRegisteredFromTheKeyboard() {
        auto* stack = find<QStackedWidget>("stkPages");
        find<QAction>("Mnu_factura")->trigger();
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("fraEditor"));
        QCOMPARE(find<QLineEdit>("txtNrDocument")->text(), QStringLiteral("7"));

        // A name typed in another letter case finds the nomenclator client.
        type(find<QComboBox>("cboClientNume")->lineEdit(), QStringLiteral("agro nord srl"));
        QCOMPARE(find<QLineEdit>("txtClientJudet")->text(), QStringLiteral("Cluj"));
        QCOMPARE(find<QLineEdit>("txtClientCodFiscal")->text(), QStringLiteral("RO123"));

        enterLine("Ambalaj", "2", "10", "19% - Normala", false);
        enterLine("Consultanta", "1", "100", "9% - Redusa", false);
        enterLine("Transport", "3", "11.90", "19% - Normala", true);
        auto* list = find<QTreeWidget>("ListView1");
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(find<QLineEdit>("txtTotalGENERAL")->text(), QStringLiteral("168.50"));
        QVERIFY(!list->isColumnHidden(7));

        // Two of the first line instead of four: edited in its own window.
        list->setCurrentItem(list->topLevelItem(0), 1);
        onModal([this](QWidget* window) {
            auto* quantity = window->findChild<QLineEdit*>(QStringLiteral("txtCantitate"));
            quantity->selectAll();
            QTest::keyClicks(quantity, QStringLiteral("4"));
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdModifica")),
                              Qt::LeftButton);
        });
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(list->topLevelItem(0)->text(5), QStringLiteral("40.00"));

        // The 9 % line goes; one rate is left, and its column with it.
        list->setCurrentItem(list->topLevelItem(1), 1);
        main_->prompter().answerYes();
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->topLevelItemCount(), 2);
        QVERIFY(list->isColumnHidden(7));
        QCOMPARE(find<QLineEdit>("txtTotalGENERAL")->text(), QStringLiteral("83.30"));

        main_->prompter().answerYes();
        bool dialogSeen = false;
        onModal([&dialogSeen](QWidget* dialog) {
            dialogSeen = dialog->objectName() == QStringLiteral("frmMesajCustom");
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdInchide")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>("cmdInregistrare"), Qt::LeftButton);
        QVERIFY(dialogSeen);
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("fraDashboard"));
        QCOMPARE(main_->prompter().shown().back().title, std::string("Confirmare"));
        QVERIFY(main_->prompter().unexpected().empty());

        QCOMPARE(
            Rows::select(main_->db(),
                         "SELECT SerieDocument, NumarDocument, ClientID, ClientNume, "
                         "ProdusTotalGENERAL, CotaTVA FROM tblDocumente"),
            (std::vector<Rows::Row>{{"A", "7", "1", "agro nord srl", "83.30", "19% - Normala"}}));
        QCOMPARE(Rows::select(main_->db(),
                              "SELECT ProdusDenumire, ProdusCantitate, ProdusValoareFaraTVA, "
                              "ProdusValoareTVA FROM tblProduse ORDER BY ID"),
                 (std::vector<Rows::Row>{{"Ambalaj", "4.00", "40.00", "7.60"},
                                         {"Transport", "3.00", "30.00", "5.70"}}));
        QCOMPARE(Rows::select(main_->db(), "SELECT count(*) FROM tblDateClienti"),
                 (std::vector<Rows::Row>{{"1"}}));
    }

    void theDashboardTakesOverWhileThePointerIsAway() {
        find<QAction>("Mnu_factura")->trigger();
        auto* stack = find<QStackedWidget>("stkPages");
        QCursor::setPos(main_->window().mapToGlobal(QPoint(-50, -50)));
        main_->clock().advance(std::chrono::seconds(26));
        QTRY_COMPARE(stack->currentWidget()->objectName(), QStringLiteral("fraDashboard"));
        type(find<QComboBox>("cboClientNume")->lineEdit(), QStringLiteral("Client"));
        QCursor::setPos(main_->window().mapToGlobal(QPoint(20, 20)));
        QTRY_COMPARE(stack->currentWidget()->objectName(), QStringLiteral("fraEditor"));
        QCOMPARE(find<QComboBox>("cboClientNume")->currentText(), QStringLiteral("Client"));
    }

    // Enter in the completer's list picks the product and adds nothing yet; Enter in the rate
    // box adds the line as Enter in the other boxes of the entry row does.
    void enterPicksFromTheCompleterAndAddsFromTheRateBox() {
        ProductStore(main_->db())
            .add({.DenumireProdus = "Ambalaj carton",
                  .UM = "buc",
                  .PretUnitar = "10",
                  .PretUnitarIncExcTVA = false,
                  .CotaTVA = "19% - Normala",
                  .Moneda = "RON"});
        find<QAction>("Mnu_factura")->trigger();
        auto* product = find<QComboBox>("cboProdus");
        type(product->lineEdit(), QStringLiteral("amb"));
        QAbstractItemView* popup = product->completer()->popup();
        QTRY_VERIFY(popup->isVisible());
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(product->currentText(), QStringLiteral("Ambalaj carton"));
        QCOMPARE(find<QLineEdit>("txtUM")->text(), QStringLiteral("buc"));
        QCOMPARE(main_->prompter().messages(), std::vector<std::string>{});
        auto* list = find<QTreeWidget>("ListView1");
        QCOMPARE(list->topLevelItemCount(), 0);

        type(find<QLineEdit>("txtCantitate"), QStringLiteral("2"));
        auto* rate = find<QComboBox>("cboCotaTVA");
        rate->setFocus();
        QTest::keyClick(rate, Qt::Key_Return);
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(5), QStringLiteral("20.00"));
        QVERIFY(main_->prompter().unexpected().empty());
    }

    // The completion lists of the client and the product find names as the searches do: the
    // letter case and the marks of the Romanian letters do not count.
    void theCompletersIgnoreCaseAndMarks() {
        ClientStore(main_->db())
            .add({.ClientNume = "Ștefănești Agro SRL",
                  .ClientJudet = "Iași",
                  .ClientCodFiscal = "RO77"});
        ProductStore(main_->db())
            .add({.DenumireProdus = "Țesătură",
                  .UM = "m",
                  .PretUnitar = "5",
                  .PretUnitarIncExcTVA = false,
                  .CotaTVA = "19% - Normala",
                  .Moneda = "RON"});
        find<QAction>("Mnu_factura")->trigger();
        struct Case {
            const char* combo;
            QString typed;
            QString picked;
        };
        for (const Case& c :
             {Case{"cboClientNume", QStringLiteral("stef"), QStringLiteral("Ștefănești Agro SRL")},
              Case{"cboProdus", QStringLiteral("TESA"), QStringLiteral("Țesătură")},
              Case{"cboProdus", QStringLiteral("țesă"), QStringLiteral("Țesătură")}}) {
            auto* combo = find<QComboBox>(c.combo);
            combo->lineEdit()->clear();
            type(combo->lineEdit(), c.typed);
            QAbstractItemView* popup = combo->completer()->popup();
            QTRY_VERIFY2(popup->isVisible(), qPrintable(c.typed));
            QCOMPARE(popup->model()->rowCount(), 1);
            QCOMPARE(popup->model()->index(0, 0).data().toString(), c.picked);
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
            QCOMPARE(combo->currentText(), c.picked);
        }
        QCOMPARE(find<QLineEdit>("txtClientJudet")->text(), QStringLiteral("Iași"));
        QCOMPARE(find<QLineEdit>("txtUM")->text(), QStringLiteral("m"));
        QVERIFY(main_->prompter().unexpected().empty());
    }

    // "Iesire" and the window's close button ask before a typed document is lost; No keeps
    // the program and the document, Yes ends it.
    void closingWithAnUnsavedDocumentAsksFirst() {
        find<QAction>("Mnu_factura")->trigger();
        type(find<QComboBox>("cboClientNume")->lineEdit(), QStringLiteral("Agro Nord SRL"));

        main_->prompter().answerNo();
        find<QAction>("mnu_Exit")->trigger();
        QVERIFY(main_->window().isVisible());
        QCOMPARE(main_->prompter().shown().back().title, std::string("Document neinregistrat"));
        QCOMPARE(find<QComboBox>("cboClientNume")->currentText(), QStringLiteral("Agro Nord SRL"));

        main_->prompter().answerNo();
        QVERIFY(!main_->window().close());
        QVERIFY(main_->window().isVisible());
        main_->prompter().answerYes();
        QVERIFY(main_->window().close());
        QVERIFY(!main_->window().isVisible());
        QVERIFY(main_->prompter().allAnswersUsed());
        QVERIFY(main_->prompter().unexpected().empty());
    }

    // A user typing with the pointer parked outside the window keeps the editor; once the
    // editor is left alone the dashboard may show, but no key pressed then reaches one of its
    // buttons: the editor comes back and the key lands where the user was typing.
    void typingKeepsTheEditorAndNoKeyReachesTheDashboard() {
        find<QAction>("Mnu_factura")->trigger();
        auto* stack = find<QStackedWidget>("stkPages");
        QLineEdit* client = find<QComboBox>("cboClientNume")->lineEdit();
        QCursor::setPos(main_->window().mapToGlobal(QPoint(-50, -50)));
        client->setFocus();
        for (const char letter : {'a', 'b', 'c', 'd', 'e'}) {
            main_->clock().advance(std::chrono::seconds(10));
            QTest::keyClick(QApplication::focusWidget(), letter);
            // The idle timer looks several times between two keys.
            QTest::qWait(300);
            QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("fraEditor"));
        }
        QCOMPARE(client->text(), QStringLiteral("abcde"));

        main_->clock().advance(std::chrono::seconds(26));
        QTRY_COMPARE(stack->currentWidget()->objectName(), QStringLiteral("fraDashboard"));
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused != nullptr);
        QVERIFY2(!stack->currentWidget()->isAncestorOf(focused), qPrintable(focused->objectName()));

        QTest::keyClick(focused, Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), 'f');
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("fraEditor"));
        QCOMPARE(find<QWidget>("frameDateDocument")->property("title").toString(),
                 QStringLiteral("Factura"));
        QCOMPARE(QApplication::focusWidget(), find<QComboBox>("cboClientNume"));
        QCOMPARE(client->text(), QStringLiteral("abcde f"));
    }

    // A character typed into an empty client or product name drops that box's list down, the
    // character landing in the box; with a name typed, or with no list, the list stays up.
    void aKeyInAnEmptyNameDropsItsListDown() {
        ProductStore(main_->db())
            .add({.DenumireProdus = "Ambalaj carton",
                  .UM = "buc",
                  .PretUnitar = "10",
                  .PretUnitarIncExcTVA = false,
                  .CotaTVA = "19% - Normala",
                  .Moneda = "RON"});
        find<QAction>("Mnu_factura")->trigger();
        struct Case {
            const char* combo;
            const char* before;
            bool kept;
            bool dropped;
        };
        const Case cases[] = {
            {"cboClientNume", "", true, true},   {"cboClientNume", "Agro", true, false},
            {"cboProdus", "", true, true},       {"cboProdus", "Amb", true, false},
            {"cboClientNume", "", false, false}, {"cboProdus", "", false, false},
        };
        for (const Case& c : cases) {
            const QString which = QStringLiteral("%1 \"%2\" %3").arg(c.combo, c.before).arg(c.kept);
            auto* keep = find<QCheckBox>(std::string(c.combo) == "cboClientNume"
                                             ? "checkAutoActualizareClienti"
                                             : "checkAutoActualizareProduse");
            if (keep->isChecked() != c.kept) QTest::mouseClick(keep, Qt::LeftButton);
            auto* combo = find<QComboBox>(c.combo);
            combo->lineEdit()->clear();
            type(combo->lineEdit(), QString::fromLatin1(c.before));
            combo->hidePopup();
            combo->completer()->popup()->hide();
            QCOMPARE(QApplication::focusWidget(), combo);
            QTest::keyClick(combo, Qt::Key_Z);
            QVERIFY2(combo->view()->isVisible() == c.dropped, qPrintable(which));
            QCOMPARE(combo->currentText(), QString::fromLatin1(c.before) + "z");
            combo->hidePopup();
        }
    }

    // With the list down the user goes on typing into the box, the arrows and Enter pick from
    // the list; once the typed start finds names, their shorter list takes the whole one's
    // place.
    void typingGoesOnIntoTheBoxWhileTheListIsDown() {
        find<QAction>("Mnu_factura")->trigger();
        auto* combo = find<QComboBox>("cboClientNume");
        QAbstractItemView* completions = combo->completer()->popup();
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Q);
        QVERIFY(combo->view()->isVisible());
        QVERIFY(!completions->isVisible());
        // Where a keyboard sends them: to the list that is down.
        QTest::keyClicks(nullptr, QStringLiteral("rs"));
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Backspace);
        QCOMPARE(combo->currentText(), QStringLiteral("qr"));
        QVERIFY(combo->view()->isVisible());
        // Enter with no name lit keeps the typed name; Tab goes on to the next box.
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QVERIFY(!combo->view()->isVisible());
        QCOMPARE(combo->currentText(), QStringLiteral("qr"));
        combo->lineEdit()->clear();
        QTest::keyClick(combo, Qt::Key_Q);
        QVERIFY(combo->view()->isVisible());
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
        QVERIFY(!combo->view()->isVisible());
        QCOMPARE(combo->currentText(), QStringLiteral("q"));
        QVERIFY(!combo->hasFocus());

        combo->lineEdit()->clear();
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Q);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Down);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QVERIFY(!combo->view()->isVisible());
        QCOMPARE(combo->currentText(), QStringLiteral("Agro Nord SRL"));
        QCOMPARE(find<QLineEdit>("txtClientJudet")->text(), QStringLiteral("Cluj"));

        combo->lineEdit()->clear();
        QTest::keyClick(combo, Qt::Key_A);
        QTRY_VERIFY(completions->isVisible());
        QVERIFY(!combo->view()->isVisible());
        QCOMPARE(completions->model()->rowCount(), 1);
        QCOMPARE(combo->currentText(), QStringLiteral("a"));
    }

    // The client's fiscal code and register number hold 45 characters; a company whose
    // settings say Main / Av = "1" widens them to 250 at the window's next activation, and
    // they stay wide for the rest of the session.
    void theCompanySettingsWidenTheClientCodeBoxes() {
        find<QAction>("Mnu_factura")->trigger();
        struct Case {
            const char* av;
            int limit;
        };
        const Case cases[] = {{"", 45}, {"0", 45}, {"1", 250}, {"", 250}};
        const QString longCode(300, QLatin1Char('7'));
        for (const Case& c : cases) {
            IniFile::INIwrite(main_->company().settingsFile, "Main", "Av", c.av);
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            main_->window().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&main_->window()));
            for (const char* name : {"txtClientCodFiscal", "txtClientNrRegCom"}) {
                auto* box = find<QLineEdit>(name);
                box->clear();
                box->setFocus();
                box->insert(longCode);
                QVERIFY2(box->text().size() == c.limit,
                         qPrintable(QStringLiteral("%1 Av=%2: %3 characters")
                                        .arg(name, c.av)
                                        .arg(box->text().size())));
            }
        }
    }

    // A double click on a total with lines in the list opens it for a correction, painted red;
    // Enter closes it with the typed total kept. A new document closes a correction left open.
    void aTotalIsCorrectedByHandAndTheCorrectionEnds() {
        find<QAction>("Mnu_factura")->trigger();
        auto* general = find<QLineEdit>("txtTotalGENERAL");
        auto* vat = find<QLineEdit>("txtTotalTVA");
        QTest::mouseDClick(general, Qt::LeftButton);
        QVERIFY(general->isReadOnly());

        enterLine("Ambalaj", "2", "10", "19% - Normala", false);
        QCOMPARE(general->text(), QStringLiteral("23.80"));
        struct Case {
            QLineEdit* box;
            QString typed;
        };
        for (const Case& c : {Case{vat, QStringLiteral("3.81")}, Case{general, "23.81"}}) {
            QTest::mouseDClick(c.box, Qt::LeftButton);
            QVERIFY(!c.box->isReadOnly());
            QVERIFY(c.box->styleSheet().contains(QStringLiteral("red")));
            c.box->selectAll();
            QTest::keyClicks(c.box, c.typed);
            QTest::keyClick(c.box, Qt::Key_Return);
            QVERIFY(c.box->isReadOnly());
            QVERIFY(c.box->styleSheet().isEmpty());
            QCOMPARE(c.box->text(), c.typed);
        }

        QTest::mouseDClick(general, Qt::LeftButton);
        QVERIFY(!general->isReadOnly());
        main_->prompter().answerYes();
        find<QAction>("Mnu_factura")->trigger();
        for (QLineEdit* total : {find<QLineEdit>("txtTotalValoare"), vat, general}) {
            QVERIFY2(total->isReadOnly(), qPrintable(total->objectName()));
            QVERIFY(total->styleSheet().isEmpty());
        }
        QTest::keyClicks(general, QStringLiteral("5"));
        QCOMPARE(general->text(), QStringLiteral("0.00"));
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstDocumentEditorPage)
#include "tst_DocumentEditorPage.moc"
