/*
 * Writes a whole invoice on the laptop screen by sending key events only to whichever widget holds
 * the focus. focused and focusedName find the target, press, typeText and alt send keys, tabTo
 * walks the focus, and enterLine fills and adds one product line. init seeds two VAT rates, a KB
 * invoice series and one client, and routes the window's document printer to a DocumentPdf, so
 * registration can end in a PDF. The test then checks the totals, the discount line, the stored
 * document row and the text of the PDF that was opened.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "../support/MainWindowHarness.h"
#include "../support/OffscreenScreens.h"
#include "../support/ShownWindows.h"
#include "PdfText.h"
#include "Rows.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/nomenclators/ClientStore.h"
#include "core/output/files/DocumentPdf.h"

namespace quorint::test {

// A whole invoice written on a 1366×768 laptop with the keyboard alone: the menu, the client
// from its completer, three lines at two rates, a discount on the total, the registration and
// the PDF from the dialog that follows it. No control is clicked and no slot called.
class TstInvoiceByKeyboard : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<MainWindowHarness> main_;
    // Built on the harness database, prompter and clock, so cleanup resets it before main_.
    std::unique_ptr<DocumentPdf> pdf_;

    // A thin forward to the harness lookup by object name.
    template <typename T>
    T* find(const char* name) {
        return main_->find<T>(name);
    }

    // Where the next key goes: the focused control, or the active window when none has it.
    static QWidget* focused() {
        QWidget* widget = QApplication::focusWidget();
        return widget != nullptr ? widget : QApplication::activeWindow();
    }

    // Returns an empty name when neither a focused widget nor an active window exists.
    static QString focusedName() {
        QWidget* widget = focused();
        if (widget == nullptr) return {};
        // A combo's line edit has no name of its own; the combo it belongs to has.
        if (widget->objectName().isEmpty() && widget->parentWidget() != nullptr) {
            return widget->parentWidget()->objectName();
        }
        return widget->objectName();
    }

    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focused(), static_cast<Qt::Key>(key), modifiers);
    }

    static void typeText(const QString& text) {
        // Each character becomes one key click through its Latin-1 code, so the texts typed here
        // are plain ASCII; QChar::toLatin1 gives 0 for characters outside Latin-1.
        for (const QChar letter : text) QTest::keyClick(focused(), letter.toLatin1());
    }

    // Alt and the letter of a label: the focus goes to the control the label names.
    static void alt(char letter) {
        // Qt::Key letter codes are the uppercase code points (Qt::Key_A is 0x41), so the letter is
        // uppercased before the cast.
        QTest::keyClick(focused(), static_cast<Qt::Key>(QChar(letter).toUpper().unicode()),
                        Qt::AltModifier);
    }

    // Tab until `name` has the focus, as a user walks the window; a bounded walk.
    static bool tabTo(const QString& name) {
        // The 80-step cap turns a control that is unreachable by Tab into a false result instead
        // of an endless loop.
        for (int step = 0; step < 80 && focusedName() != name; ++step) press(Qt::Key_Tab);
        return focusedName() == name;
    }

    void enterLine(const QString& name, const QString& quantity, const QString& price,
                   bool priceHoldsVat, const QString& rate) {
        // Each focus check after an Alt letter or a Tab fails at the first control that the tab
        // order or a label does not reach.
        alt('p');
        QCOMPARE(focusedName(), QStringLiteral("cboProdus"));
        typeText(name);
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("txtUM"));
        typeText(QStringLiteral("buc"));
        alt('t');
        QCOMPARE(focusedName(), QStringLiteral("txtCantitate"));
        typeText(quantity);
        press(Qt::Key_Tab);
        // The checked choice of the price has the focus; the arrows move the choice.
        QVERIFY(qobject_cast<QRadioButton*>(focused()) != nullptr);
        const bool holdsNow = focusedName() == QStringLiteral("optPretIncTVA_Da");
        // For example, if Nu has the focus and the price holds VAT, one Left press moves the
        // choice to Da.
        if (holdsNow != priceHoldsVat) press(priceHoldsVat ? Qt::Key_Left : Qt::Key_Right);
        QCOMPARE(find<QRadioButton>("optPretIncTVA_Da")->isChecked(), priceHoldsVat);
        QVERIFY(tabTo(QStringLiteral("txtPretUM")));
        typeText(price);
        alt('v');
        QCOMPARE(focusedName(), QStringLiteral("cboCotaTVA"));
        auto* rates = find<QComboBox>("cboCotaTVA");
        // Matches the whole label, such as "19% - Normala"; -1 fails the check below.
        const int wanted = rates->findText(rate);
        QVERIFY(wanted >= 0);
        // Moves one item per key toward the wanted index, so the loop ends once the index reaches
        // it.
        while (rates->currentIndex() != wanted) {
            press(rates->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
        }
        // The count is taken before Return, so a rejected line fails and shows the prompter's last
        // message, if there is one.
        const int before = find<QTreeWidget>("ListView1")->topLevelItemCount();
        press(Qt::Key_Return);
        QVERIFY2(find<QTreeWidget>("ListView1")->topLevelItemCount() == before + 1,
                 qPrintable(QString::fromStdString(main_->prompter().messages().empty()
                                                       ? std::string()
                                                       : main_->prompter().messages().back())));
    }

  private slots:
    // Fails the whole run early if the offscreen screens lack the laptop.
    void initTestCase() { QVERIFY(screenNamed(QStringLiteral("laptop")) != nullptr); }

    void init() {
        main_ = std::make_unique<MainWindowHarness>();
        Database& db = main_->db();
        VatRateStore(db).replaceAll({
            VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "Redusa", .ValoareCotaTVA = 9, .CotaTVADefault = "x"},
        });
        DocumentSeriesStore(db).add({.FurnizorTipDocument = "Factura",
                                     .FurnizorSerieDocument = "KB",
                                     .FurnizorPrimulNrDocument = 1,
                                     .FurnizorNrCurentDocument = 1,
                                     .FurnizorSerieActiva = "activ"});
        ClientStore(db).add(
            {.ClientNume = "Agro Nord SRL", .ClientJudet = "Cluj", .ClientCodFiscal = "RO123"});
        pdf_ = std::make_unique<DocumentPdf>(
            db, main_->prompter(), main_->clock(),
            DocumentPdf::Place{main_->home().root(), MainWindowHarness::kCui,
                               main_->company().settingsFile, "", true});
        // The second argument is ignored; the callback only shows the PDF for the registered
        // document's key.
        main_->window().setDocumentPrinter(
            [this](const DocumentStore::Key& key, std::int64_t) { pdf_->show(key); });
        QVERIFY(main_->show(screenNamed(QStringLiteral("laptop"))));
    }

    void cleanup() {
        pdf_.reset();
        main_.reset();
    }

    void aWholeInvoiceFromTheKeyboardAlone() {
        QCOMPARE(main_->window().screen()->size(), QSize(1366, 768));
        // Alt+E opens the Emitere menu and F picks its entry with that letter; the stacked pages
        // must then show the editor.
        QTest::keyClick(&main_->window(), Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_F);
        QTRY_COMPARE(find<QStackedWidget>("stkPages")->currentWidget()->objectName(),
                     QStringLiteral("fraEditor"));

        // The label's letter O moves the focus to the client combo.
        alt('o');
        QCOMPARE(focusedName(), QStringLiteral("cboClientNume"));
        typeText(QStringLiteral("agro"));
        QAbstractItemView* clients = find<QComboBox>("cboClientNume")->completer()->popup();
        QTRY_VERIFY(clients->isVisible());
        // Down selects the first completion and Return accepts it, which fills the client's fiscal
        // code from the store.
        QTest::keyClick(clients, Qt::Key_Down);
        QTest::keyClick(clients, Qt::Key_Return);
        QCOMPARE(find<QLineEdit>("txtClientCodFiscal")->text(), QStringLiteral("RO123"));

        enterLine(QStringLiteral("Ambalaj"), QStringLiteral("4"), QStringLiteral("10"), false,
                  QStringLiteral("19% - Normala"));
        enterLine(QStringLiteral("Consultanta"), QStringLiteral("1"), QStringLiteral("100"), false,
                  QStringLiteral("9% - Redusa"));
        // This price includes VAT: 3 × 11.90 = 35.70 gross, split into 30.00 net and 5.70 VAT at
        // 19%.
        enterLine(QStringLiteral("Transport"), QStringLiteral("3"), QStringLiteral("11.90"), true,
                  QStringLiteral("19% - Normala"));
        auto* list = find<QTreeWidget>("ListView1");
        QCOMPARE(list->topLevelItemCount(), 3);
        // 40 + 7.60, 100 + 9, 30 + 5.70.
        QCOMPARE(find<QLineEdit>("txtTotalGENERAL")->text(), QStringLiteral("192.30"));

        // Ten per cent off the products' total.
        QVERIFY(tabTo(QStringLiteral("cmdDiscount")));
        // Registered before the Space below opens the dialog, so it runs as soon as the modal
        // appears.
        onModal([](QWidget* discount) {
            QCOMPARE(discount->objectName(), QStringLiteral("frmDiscount"));
            QVERIFY(tabTo(QStringLiteral("txtProcent")));
            typeText(QStringLiteral("10"));
            press(Qt::Key_Return);
        });
        // Space presses cmdDiscount, which tabTo left with the focus.
        press(Qt::Key_Space);
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        // The desktop gives the activation back to the window under the closed one.
        main_->window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main_->window()));
        // One line at the rate the window proposes: 10 % of 170.00 and its VAT.
        QCOMPARE(list->topLevelItemCount(), 4);
        // The net products' total is 40 + 100 + 30 = 170.00, so 10% is -17.00; 19% of that is
        // -3.23, and 192.30 - 17.00 - 3.23 = 172.07.
        QCOMPARE(list->topLevelItem(3)->text(5), QStringLiteral("-17.00"));
        QCOMPARE(list->topLevelItem(3)->text(6), QStringLiteral("-3.23"));
        QCOMPARE(find<QLineEdit>("txtTotalGENERAL")->text(), QStringLiteral("172.07"));

        main_->prompter().answerYes();
        bool pdfAsked = false;
        // pdfAsked records that the custom dialog appeared and received its first Alt key before
        // the second.
        onModal([&pdfAsked](QWidget* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("frmMesajCustom"));
            alt('g');
            pdfAsked = true;
            alt('i');
        });
        // Alt+G is sent from the editor; the queued Yes and the handler above deal with what
        // follows.
        alt('g');
        QTRY_VERIFY(pdfAsked);
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(main_->prompter().unexpected().empty());

        // Exactly one document is stored, numbered 1 from series KB, with the discounted total.
        QCOMPARE(Rows::select(main_->db(),
                              "SELECT SerieDocument, NumarDocument, ClientNume, ProdusTotalGENERAL "
                              "FROM tblDocumente"),
                 (std::vector<Rows::Row>{{"KB", "1", "Agro Nord SRL", "172.07"}}));
        // Exactly one file was opened, the PDF that pdf_->show produced; its extracted text must
        // name the client, a product and the total.
        QCOMPARE(main_->prompter().opened().size(), std::size_t{1});
        const std::string text = PdfText::of(main_->prompter().opened().front());
        for (const char* shown : {"Agro Nord SRL", "Consultanta", "172.07"}) {
            QVERIFY2(text.find(shown) != std::string::npos, shown);
        }
    }
};

}  // namespace quorint::test

// The offscreen screens must be set up before QApplication is constructed, because the platform
// and its screens are created then; main returns 1 if they cannot be set up.
int main(int argc, char** argv) {
    QTemporaryDir dir;
    if (!quorint::test::useOffscreenScreens(dir)) return 1;
    QApplication app(argc, argv);
    quorint::test::TstInvoiceByKeyboard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_InvoiceByKeyboard.moc"
