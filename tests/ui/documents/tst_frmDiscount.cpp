/*
 * Drives two small document dialogs against a newly created company database. The discount window
 * inserts a discount line into the invoice open in an editor. The advance window splits a
 * collected amount into base and VAT. The Editor fixture creates the database, two VAT rates and
 * an active invoice series, then opens an invoice holding two lines, so every test starts from the
 * same document. Each dialog model takes the fixture's editor or database and its scripted
 * prompter, and the tests check those after working the window with keys and clicks.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <optional>
#include <string>

#include "../support/MenuTexts.h"
#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/documents/advance/AvansTvaLaIncasareModel.h"
#include "core/documents/discount/DiscountModel.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "ui/documents/FrmAvansTvaLaIncasare.h"
#include "ui/documents/FrmDiscount.h"

namespace quorint::test {

namespace fs = std::filesystem;

// An invoice in the editor with two lines, Laptop and Mouse, at 19 %.
struct Editor {
    // The steps run in order of dependence: the schema file, the opened database, the rates and
    // series, then the editor, which needs the series to open an invoice.
    Editor() {
        CompanySchema::Creaza_Baza_Date_Firma(file(), "pw", "Firma", "RO1", {});
        db.emplace(Database::open(file(), "pw"));
        // Normala at 19 is first, so selectCotaTVA(0) below and the discount combo both land on 19
        // %.
        VatRateStore(*db).replaceAll({
            VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "Redusa", .ValoareCotaTVA = 9, .CotaTVADefault = "x"},
        });
        DocumentSeriesStore(*db).add({.FurnizorTipDocument = "Factura",
                                      .FurnizorSerieDocument = "A",
                                      .FurnizorPrimulNrDocument = 1,
                                      .FurnizorNrCurentDocument = 1,
                                      .FurnizorSerieActiva = "activ"});
        editor.emplace(*db, clock, prompter);
        editor->Populeaza_Furnizor();
        editor->open(DocumentEditor::EntryPoint::Mnu_factura);
        // Each line gets quantity 1, a price of 1000 or 50 and rate index 0, which leaves Laptop
        // at index 0 and Mouse at index 1.
        for (const auto& [name, price] : {std::pair{"Laptop", "1000"}, std::pair{"Mouse", "50"}}) {
            editor->setProdus(name);
            editor->lines().setCantitate("1");
            editor->lines().setPretUM(price);
            editor->lines().selectCotaTVA(std::size_t{0});
            editor->lines().Adauga();
        }
    }
    fs::path file() const { return fs::path(dir.path().toStdString()) / "RO1.db"; }

    // Members are destroyed in reverse order, so the editor and the database close before dir
    // removes the file.
    QTemporaryDir dir;
    // This is optional because the database can only be opened once the constructor body has
    // created its file.
    std::optional<Database> db;
    FixedClock clock{2024, 12, 10, 9, 0, 0};
    ScriptedPrompter prompter;
    std::optional<DocumentEditor> editor;
};

class TstFrmDiscount : public QObject {
    Q_OBJECT

  private slots:
    void aTypedPercentageIsPlacedUnderTheSelectedLine() {
        Editor editor;
        DiscountModel model(*editor.editor, editor.prompter);
        model.Deschide(0);
        FrmDiscount window(model);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.objectName(), QStringLiteral("frmDiscount"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Aplica discount"));
        auto* percent = window.findChild<QLineEdit*>("txtProcent");
        QVERIFY(percent->hasFocus());
        // Percentage is the default mode, so only the percent box is shown.
        QVERIFY(!window.findChild<QLineEdit*>("txtValoare")->isVisible());
        QCOMPARE(window.findChild<QLabel*>("lblProdusSelectat")->text(),
                 QStringLiteral("(Laptop ...) "));
        QCOMPARE(window.findChild<QComboBox*>("cboCotaTVA")->currentText(),
                 QStringLiteral("19% - Normala"));

        QTest::mouseClick(window.findChild<QRadioButton*>("optProdusSelectat"), Qt::LeftButton);
        percent->setFocus();
        // The key filter takes a leading sign and refuses a comma; the sign is then dropped.
        QTest::keyClicks(percent, "-1,0");
        QCOMPARE(percent->text(), QStringLiteral("10"));
        // Return reaches the default button and accepts the dialog.
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(window.result(), int(QDialog::Accepted));

        const auto& lines = editor.editor->lines().lines();
        // The discount line lands right after Laptop and pushes Mouse to index 2. Its VAT is 10 %
        // of 1000, that is 100, times 0.19, which gives -19.00.
        QCOMPARE(lines.size(), std::size_t{3});
        QCOMPARE(lines[1].ProdusDenumire, std::string("Discount 10 % (Laptop)"));
        QCOMPARE(lines[1].ProdusValoareTVA, std::string("-19.00"));
        QCOMPARE(lines[2].ProdusDenumire, std::string("Mouse"));
    }

    void anEmptyAmountKeepsTheWindowOpen() {
        Editor editor;
        DiscountModel model(*editor.editor, editor.prompter);
        // Deschide(1) selects Mouse. Nothing is applied, so which line is chosen does not change
        // the outcome.
        model.Deschide(1);
        FrmDiscount window(model);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(window.findChild<QRadioButton*>("optValoareFixa"), Qt::LeftButton);
        auto* amount = window.findChild<QLineEdit*>("txtValoare");
        QVERIFY(amount->isVisible());
        QVERIFY(!window.findChild<QLineEdit*>("txtProcent")->isVisible());
        // Applying with no amount shows a message titled Valoare discount, keeps the dialog open,
        // puts focus back on the amount and adds no line.
        QTest::mouseClick(window.findChild<QPushButton*>("cmdAplica"), Qt::LeftButton);
        QVERIFY(window.isVisible());
        QCOMPARE(editor.prompter.shown().back().title, std::string("Valoare discount"));
        QVERIFY(amount->hasFocus());
        QCOMPARE(editor.editor->lines().lines().size(), std::size_t{2});
    }

    void theAdvanceWindowSplitsTheValueCollected() {
        Editor editor;
        // The model writes the saved split into held, which is compared at the end.
        AdvanceValues held;
        AvansTvaLaIncasareModel model(*editor.db, held, editor.prompter);
        FrmAvansTvaLaIncasare window(model);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.objectName(), QStringLiteral("frmAvansTvaLaIncasare"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Incasare in avans"));
        auto* rate = window.findChild<QComboBox*>("cboCotaTVA");
        // Both fixture rates are listed, and Home picks the first one, 19 %.
        QCOMPARE(rate->count(), 2);
        rate->setFocus();
        QTest::keyClick(rate, Qt::Key_Home);
        auto* value = window.findChild<QLineEdit*>("txtValoareIncasata");
        value->setFocus();
        // The split updates as keys are typed: 119 at 19 % gives a base of 119 / 1.19 = 100.00 and
        // VAT of 119 − 100 = 19.00.
        QTest::keyClicks(value, "119");
        QCOMPARE(window.findChild<QLineEdit*>("txtTvaIncasat")->text(), QStringLiteral("19.00"));
        QCOMPARE(window.findChild<QLineEdit*>("txtBazaIncasata")->text(), QStringLiteral("100.00"));
        // Saving stores the rate label, the base and the VAT, in that order, into held.
        QTest::mouseClick(window.findChild<QPushButton*>("cmdSalveaza"), Qt::LeftButton);
        QCOMPARE(held, (AdvanceValues{"19%", "100.00", "19.00"}));
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstFrmDiscount)
#include "tst_frmDiscount.moc"
