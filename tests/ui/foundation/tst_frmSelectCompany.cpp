/*
 * Tests the company selection window and the add-company dialog inside a temporary installation.
 * Installation prepares the folders through StartUp and adds companies through CompanyCreateModel.
 * Its open() builds fresh selection and creation models and a new window over them. init and
 * cleanup give each test its own directory and installation. Cleanup also closes any leftover
 * popup and fails if the ScriptedPrompter was asked something unscripted. The tests cover the
 * list's layout, opening a company by keyboard and mouse, the popup menus and their placement,
 * deletion, and the create dialog's checks, focus order and shortcuts.
 */
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "../support/MenuTexts.h"
#include "ScriptedPrompter.h"
#include "TestPaths.h"
#include "Version.h"
#include "core/foundation/registry/CompanyCreateModel.h"
#include "core/foundation/registry/SelectCompanyModel.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/startup/StartUp.h"
#include "core/platform/HomeFolder.h"
#include "core/platform/SystemClock.h"
#include "ui/foundation/FrmCompanyCreate.h"
#include "ui/foundation/FrmSelectCompany.h"

namespace quorint::test {

namespace fs = std::filesystem;

// One installation in a temporary home folder, with the windows over it.
struct Installation {
    // settings is initialised from home.configIni(), so home must stay declared before settings.
    // prepareFolders runs before any company is added.
    explicit Installation(const QTemporaryDir& dir)
        : home(fs::path(dir.path().toStdString())), settings(home.configIni()) {
        StartUp(home, test::TestPaths::share(), settings, prompter, clock).prepareFolders();
    }
    void addCompany(const std::string& name, const std::string& cui) {
        CompanyCreateModel(home, settings, prompter).Adauga(name, cui);
    }
    // Every call builds new models, so the window reads the registry as it stands at that moment,
    // including companies added just before.
    FrmSelectCompany& open() {
        selection = std::make_unique<SelectCompanyModel>(home, prompter, clock);
        creation = std::make_unique<CompanyCreateModel>(home, settings, prompter);
        window = std::make_unique<FrmSelectCompany>(*selection, *creation);
        window->show();
        return *window;
    }
    QTreeWidget* list() const { return window->findChild<QTreeWidget*>("ListView1"); }
    // The centre is in viewport coordinates, which is what the mouse events sent to viewport()
    // expect.
    QPoint rowCentre(int row) const {
        return list()->visualItemRect(list()->topLevelItem(row)).center();
    }

    HomeFolder home;
    ProgramSettings settings;
    ScriptedPrompter prompter{[](const std::string&) {}};
    SystemClock clock;
    std::unique_ptr<SelectCompanyModel> selection;
    std::unique_ptr<CompanyCreateModel> creation;
    std::unique_ptr<FrmSelectCompany> window;
};

// The entries of a popup menu, "-" for a separator.
QStringList entriesOf(const QMenu* menu) {
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        // Separators become "-", and other entries are compared without their mnemonic marker,
        // through withoutMnemonic.
        entries << (action->isSeparator() ? QStringLiteral("-") : withoutMnemonic(action->text()));
    }
    return entries;
}

// The popup menu once it is up, or null after two seconds.
QMenu* openPopup() {
    // The result of qWaitFor is dropped; callers test the returned pointer, which stays null if no
    // popup came up within 2000 ms.
    QMenu* menu = nullptr;
    (void)QTest::qWaitFor(
        [&menu] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        },
        2000);
    return menu;
}

// The rows drawn highlighted.
QList<int> highlightedRows(const QTreeWidget* list) {
    // Rows are collected in the order selectedItems returns them; the tests compare them with
    // single-row lists.
    QList<int> rows;
    for (QTreeWidgetItem* item : list->selectedItems()) {
        rows << list->indexOfTopLevelItem(item);
    }
    return rows;
}

class TstFrmSelectCompany : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Installation> inst_;

    // findChildren also finds create dialogs that are hidden. Only a visible one counts, so this
    // returns null once the dialog has closed.
    static FrmCompanyCreate* visibleCreateDialog(QWidget* parent) {
        for (FrmCompanyCreate* dialog : parent->findChildren<FrmCompanyCreate*>()) {
            if (dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }

  private slots:
    // A new directory and installation for each test, so companies added in one test never show in
    // the next.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        inst_ = std::make_unique<Installation>(*dir_);
    }
    void cleanup() {
        // A popup left open would hold the mouse and keyboard grab for the next test.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
        if (inst_) {
            // Comparing with an empty vector makes a failure print the unscripted questions. The
            // installation is reset before its directory, because it lives in that directory's
            // folder.
            QCOMPARE(inst_->prompter.unexpected(), std::vector<std::string>{});
        }
        inst_.reset();
        dir_.reset();
    }

    void titleAndVersionCaption() {
        FrmSelectCompany& window = inst_->open();
        QCOMPARE(window.objectName(), QStringLiteral("frmSelectCompany"));
        // The caption is compared exactly, including its runs of spaces.
        QCOMPARE(window.windowTitle(), QStringLiteral("Quorint 2016   -   Selectati o firma !   "));
        auto* lblVersion = window.findChild<QLabel*>("lblVersion");
        QVERIFY(lblVersion);
        const QString expected = QStringLiteral("[%1.%2.%3]")
                                     .arg(version::kMajor)
                                     .arg(version::kMinor)
                                     .arg(version::kRevision);
        QCOMPARE(lblVersion->text(), expected);
        lblVersion->ensurePolished();
        // Grey is checked as red equal to green and between 64 and 192; blue is not checked.
        const QColor colour = lblVersion->palette().color(QPalette::WindowText);
        QCOMPARE(colour.red(), colour.green());
        QVERIFY2(colour.red() > 64 && colour.red() < 192, "the version caption is grey");
    }

    // Zeta is added before Alfa, yet Alfa is numbered 1, so the companies are sorted by name.
    void listsDemoCompaniesSortedAndAddRow() {
        inst_->addCompany("Zeta Construct SRL", "RO5001");
        inst_->addCompany("Alfa Trade SRL", "RO5002");
        inst_->open();
        QTreeWidget* list = inst_->list();
        QVERIFY(list);

        const QTreeWidgetItem* header = list->headerItem();
        QCOMPARE(header->text(0), QStringLiteral("ID"));
        QCOMPARE(header->text(1), QStringLiteral("#"));
        QCOMPARE(header->text(2), QStringLiteral("Nume firma"));
        QCOMPARE(header->text(3), QStringLiteral("Cod fiscal (CUI)"));
        QVERIFY(list->isColumnHidden(0));

        struct Expected {
            const char* number;
            const char* name;
            const char* cui;
            bool bold;
        };
        // The demo row comes first and the add row last. Neither has a number or bold text, and
        // every cell is centred.
        const Expected expected[] = {
            {"", "Firma demo", "Demo", false},
            {"1", "Alfa Trade SRL", "RO5002", true},
            {"2", "Zeta Construct SRL", "RO5001", true},
            {"", " ... adauga firma ...", "", false},
        };
        QCOMPARE(list->topLevelItemCount(), 4);
        for (int row = 0; row < 4; ++row) {
            const QTreeWidgetItem* item = list->topLevelItem(row);
            QCOMPARE(item->text(1), QString::fromUtf8(expected[row].number));
            QCOMPARE(item->text(2), QString::fromUtf8(expected[row].name));
            QCOMPARE(item->text(3), QString::fromUtf8(expected[row].cui));
            for (int column = 1; column < 4; ++column) {
                QCOMPARE(item->font(column).bold(), expected[row].bold);
                QCOMPARE(item->textAlignment(column), int(Qt::AlignCenter));
            }
        }

        QVERIFY(list->alternatingRowColors());
        QCOMPARE(list->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(list->palette().color(QPalette::AlternateBase), QColor(245, 245, 245));

        // The columns take 6%, 47% and 47% of the viewport width, with a pixel or two of slack for
        // integer rounding. At a width of 500 that is 30, 235 and 235.
        const int width = list->viewport()->width();
        QVERIFY(qAbs(list->columnWidth(1) - width * 6 / 100) <= 1);
        QVERIFY(qAbs(list->columnWidth(2) - width * 47 / 100) <= 1);
        QVERIFY(qAbs(list->columnWidth(3) - width * 47 / 100) <= 2);
    }

    void enterOnAddRowAsksForACompany() {
        FrmSelectCompany& window = inst_->open();
        QTreeWidget* list = inst_->list();
        // The last row is always the add row.
        list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
        QTest::keyClick(list, Qt::Key_Return);

        // Enter there only shows an error, keeps the window open and leaves no company selected.
        QCOMPARE(inst_->prompter.shown().size(), std::size_t{1});
        const ScriptedPrompter::Shown& shown = inst_->prompter.shown().front();
        QCOMPARE(shown.text, std::string("Selectati o firma din lista !"));
        QCOMPARE(shown.title, std::string("Selectie firma"));
        QVERIFY(shown.icon == MessageIcon::Error);
        QVERIFY(window.isVisible());
        QVERIFY(!inst_->selection->boolCompanySelected());
    }

    void enterOnCompanyRowOpensIt() {
        inst_->addCompany("Alfa Trade SRL", "RO5002");
        FrmSelectCompany& window = inst_->open();
        QTreeWidget* list = inst_->list();
        list->setCurrentItem(list->topLevelItem(1));
        // Key_Enter (the keypad key) opens a company just as Return does in the other tests.
        QTest::keyClick(list, Qt::Key_Enter);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(inst_->selection->currentCompany().cui, std::string("RO5002"));
    }

    void doubleClickOpensCompanyAndCloses() {
        inst_->addCompany("Zeta Construct SRL", "RO5001");
        inst_->addCompany("Alfa Trade SRL", "RO5002");
        FrmSelectCompany& window = inst_->open();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The events a double click delivers to a widget.
        QWidget* viewport = inst_->list()->viewport();
        // Row 2 is Zeta, which sorts after Alfa.
        const QPoint pos = inst_->rowCentre(2);
        // These are the events a double click delivers to a widget, in the order they arrive.
        QTest::mousePress(viewport, Qt::LeftButton, {}, pos);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, pos);
        QTest::mousePress(viewport, Qt::LeftButton, {}, pos);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, pos);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, pos);

        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(inst_->selection->boolCompanySelected());
        QCOMPARE(inst_->selection->currentCompany().cui, std::string("RO5001"));
        QCOMPARE(inst_->selection->loadingCaption(), std::string("Se incarca: Zeta Construct SRL"));
        QVERIFY(inst_->prompter.messages().empty());
        // The clicks of the double click must not leave a popup menu behind.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QVERIFY(QApplication::activePopupWidget() == nullptr);
    }

    void popupMenusFollowTheRow() {
        inst_->addCompany("Alfa Trade SRL", "RO5002");
        FrmSelectCompany& window = inst_->open();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* viewport = inst_->list()->viewport();

        struct Case {
            int row;
            QStringList entries;
        };
        // The demo row has no "Sterge", a company row has it, and the add row offers only "Adauga
        // firma".
        const Case cases[] = {
            {0, {"Deschide", "-", "Adauga firma"}},
            {1, {"Deschide", "-", "Sterge", "-", "Adauga firma"}},
            {2, {"Adauga firma"}},
        };
        for (const Case& c : cases) {
            QTest::mouseClick(viewport, Qt::RightButton, {}, inst_->rowCentre(c.row));
            QMenu* menu = openPopup();
            QVERIFY2(menu, qPrintable(QStringLiteral("no popup on row %1").arg(c.row)));
            QCOMPARE(entriesOf(menu), c.entries);
            menu->close();
            // Each menu must be gone before the next right click, or openPopup would return the
            // old one.
            QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        }

        // A left click shows the same menu once it cannot be the start of a double click.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, inst_->rowCentre(0));
        QMenu* menu = openPopup();
        QVERIFY(menu);
        QCOMPARE(entriesOf(menu), cases[0].entries);
        menu->close();
    }

    void arrowKeysMoveTheRowThatEnterOpens() {
        inst_->addCompany("Alfa Trade SRL", "RO5002");
        inst_->addCompany("Beta Grup SRL", "RO5003");
        FrmSelectCompany& window = inst_->open();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTreeWidget* list = inst_->list();
        // The window opens with row 0 highlighted.
        QCOMPARE(highlightedRows(list), QList<int>{0});

        struct Step {
            Qt::Key key;
            int row;
        };
        // With demo, Alfa, Beta and the add row, End lands on row 3. The last step leaves row 1,
        // Alfa, current, so Return opens RO5002.
        const Step steps[] = {
            {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1},
            {Qt::Key_End, 3},  {Qt::Key_Home, 0}, {Qt::Key_Down, 1},
        };
        for (const Step& step : steps) {
            QTest::keyClick(list, step.key);
            QCOMPARE(highlightedRows(list), QList<int>{step.row});
        }
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!window.isVisible());
        QCOMPARE(inst_->selection->currentCompany().cui, std::string("RO5002"));
    }

    void menuKeyAndShiftF10OpenThePopupAtTheCurrentRow() {
        inst_->addCompany("Alfa Trade SRL", "RO5002");
        FrmSelectCompany& window = inst_->open();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTreeWidget* list = inst_->list();

        struct Key {
            const char* name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        const Key keys[] = {
            {"Menu", Qt::Key_Menu, Qt::NoModifier},
            {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier},
        };
        const QStringList entries[] = {
            {"Deschide", "-", "Adauga firma"},
            {"Deschide", "-", "Sterge", "-", "Adauga firma"},
            {"Adauga firma"},
        };
        for (const Key& key : keys) {
            // Home puts each key's round back on row 0, and Down then steps to rows 1 and 2.
            QTest::keyClick(list, Qt::Key_Home);
            for (int row = 0; row < 3; ++row) {
                const QString where = QStringLiteral("%1 on row %2").arg(key.name).arg(row);
                if (row > 0) {
                    QTest::keyClick(list, Qt::Key_Down);
                }
                QTest::keyClick(list, key.key, key.modifiers);
                QMenu* menu = openPopup();
                QVERIFY2(menu, qPrintable(where));
                QCOMPARE(entriesOf(menu), entries[row]);
                // Every menu entry must have a letter of its own.
                QVERIFY2(entriesWithoutTheirOwnLetter(menu->actions()).isEmpty(),
                         qPrintable(where));
                // Under the row the user is on, wherever the mouse pointer happens to be.
                const QRect rowRect = list->visualItemRect(list->topLevelItem(row));
                const QPoint below = list->viewport()->mapToGlobal(rowRect.bottomLeft());
                // The menu's top must be within 2 pixels of the row's bottom edge in screen
                // coordinates, and its left edge within the row's width.
                QVERIFY2(qAbs(menu->geometry().top() - below.y()) <= 2, qPrintable(where));
                QVERIFY2(menu->geometry().left() >= below.x() &&
                             menu->geometry().left() <= below.x() + rowRect.width(),
                         qPrintable(where));
                // Escape closes only the menu; the selection window stays open.
                QTest::keyClick(menu, Qt::Key_Escape);
                QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
                QVERIFY(window.isVisible());
            }
        }
    }

    void popupEntryChosenByItsLetter() {
        inst_->addCompany("Alfa Trade SRL", "RO5002");
        FrmSelectCompany& window = inst_->open();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTreeWidget* list = inst_->list();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Menu);
        QMenu* menu = openPopup();
        QVERIFY(menu);
        // D chooses "Deschide" by its letter, which opens Alfa and closes the window.
        QTest::keyClick(menu, Qt::Key_D);
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(inst_->selection->currentCompany().cui, std::string("RO5002"));
    }

    void stergeFromPopupRemovesTheCompany() {
        inst_->addCompany("Alfa Trade SRL", "RO5002");
        inst_->addCompany("Beta Grup SRL", "RO5003");
        FrmSelectCompany& window = inst_->open();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Two yes answers are queued, because deleting asks twice; allAnswersUsed then confirms
        // both questions were asked.
        inst_->prompter.answerYes(2);

        QTest::mouseClick(inst_->list()->viewport(), Qt::RightButton, {}, inst_->rowCentre(1));
        QMenu* menu = openPopup();
        QVERIFY(menu);
        const QList<QAction*> actions = menu->actions();
        const auto sterge = std::find_if(actions.begin(), actions.end(), [](const QAction* a) {
            return withoutMnemonic(a->text()) == QStringLiteral("Sterge");
        });
        QVERIFY(sterge != actions.end());
        (*sterge)->trigger();

        QVERIFY(inst_->prompter.allAnswersUsed());
        QTreeWidget* list = inst_->list();
        // After the deletion, Beta moves up to row 1 and is renumbered "1", and Alfa's settings
        // file is removed.
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("Beta Grup SRL"));
        QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("1"));
        QVERIFY(!fs::exists(inst_->home.companySettings("RO5002")));
        QVERIFY(window.isVisible());
    }

    void emptyRegistryOpensCreateDialogAndCreates() {
        FrmSelectCompany& window = inst_->open();
        FrmCompanyCreate* dialog = nullptr;
        // With no company registered, the create dialog opens by itself once the window is shown,
        // hence the polling.
        QTRY_VERIFY((dialog = visibleCreateDialog(&window)) != nullptr);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Quorint - Adauga firma !"));

        auto* name = dialog->findChild<QLineEdit*>("txtNumeFirma");
        auto* cui = dialog->findChild<QLineEdit*>("txtCUI");
        auto* adauga = dialog->findChild<QPushButton*>("cmdAdauga");
        QVERIFY(name && cui && adauga);
        QCOMPARE(adauga->text(), QStringLiteral("Adauga"));
        // Both fields are limited to 125 characters and centred.
        for (const QLineEdit* field : {name, cui}) {
            QCOMPARE(field->maxLength(), 125);
            QCOMPARE(field->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        }

        QTest::keyClicks(name, QStringLiteral("Gamma Soft SRL"));
        QTest::keyClicks(cui, QStringLiteral("RO7007"));
        QTest::mouseClick(adauga, Qt::LeftButton);

        // Adding closes the dialog but not the selection window. The new database exists, and the
        // list gains Gamma as a bold row between the demo row and the add row.
        QTRY_VERIFY(visibleCreateDialog(&window) == nullptr);
        QVERIFY(window.isVisible());
        QVERIFY(window.companyCreated());
        QVERIFY(fs::exists(inst_->home.companyDatabase("RO7007")));
        QTreeWidget* list = inst_->list();
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("Gamma Soft SRL"));
        QCOMPARE(list->topLevelItem(1)->text(3), QStringLiteral("RO7007"));
        QVERIFY(list->topLevelItem(1)->font(2).bold());
    }

    void createDialogRefusesAndFocusesTheField() {
        inst_->addCompany("Alfa Trade SRL", "RO5002");
        // The dialog is built on its own model, outside the selection window.
        CompanyCreateModel model(inst_->home, inst_->settings, inst_->prompter);
        FrmCompanyCreate dialog(model);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* name = dialog.findChild<QLineEdit*>("txtNumeFirma");
        auto* cui = dialog.findChild<QLineEdit*>("txtCUI");
        auto* adauga = dialog.findChild<QPushButton*>("cmdAdauga");

        struct Case {
            const char* name;
            const char* cui;
            const char* message;
            QLineEdit* focus;
        };
        // An empty name moves the focus to the name field and an empty CUI to the CUI field. A
        // duplicate CUI only shows a message, so no focus is checked for it.
        const Case cases[] = {
            {"", "RO9009", "Introduceti denumirea firmei !", name},
            {"Delta SRL", "", "Cod fiscal (CUI) al firmei !", cui},
            {"Alta Alfa SRL", "RO5002", "Acest CUI exista deja !", nullptr},
        };
        for (const Case& c : cases) {
            name->setText(QString::fromUtf8(c.name));
            cui->setText(QString::fromUtf8(c.cui));
            // The focus is put on the button first, so that any move of the focus to a field is
            // the dialog's doing.
            adauga->setFocus();
            QTest::mouseClick(adauga, Qt::LeftButton);
            QVERIFY(dialog.isVisible());
            QCOMPARE(inst_->prompter.messages().back(), std::string(c.message));
            if (c.focus != nullptr) {
                QCOMPARE(dialog.focusWidget(), c.focus);
            }
        }
        // The first case had a valid CUI but no name, and no database was created for it.
        QVERIFY(!fs::exists(inst_->home.companyDatabase("RO9009")));
    }

    void enteringAFieldSelectsItsText() {
        CompanyCreateModel model(inst_->home, inst_->settings, inst_->prompter);
        FrmCompanyCreate dialog(model);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* name = dialog.findChild<QLineEdit*>("txtNumeFirma");
        auto* cui = dialog.findChild<QLineEdit*>("txtCUI");
        name->setText(QStringLiteral("Firma Veche SRL"));
        cui->setText(QStringLiteral("RO1234"));
        cui->setFocus();
        // The focus reaching a field, whether by setFocus or by a click, selects all of its text.
        QTRY_COMPARE(cui->selectedText(), QStringLiteral("RO1234"));
        QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
        QTRY_COMPARE(name->selectedText(), QStringLiteral("Firma Veche SRL"));
    }

    void createDialogFromTheKeyboard() {
        CompanyCreateModel model(inst_->home, inst_->settings, inst_->prompter);
        FrmCompanyCreate dialog(model);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* name = dialog.findChild<QLineEdit*>("txtNumeFirma");
        auto* cui = dialog.findChild<QLineEdit*>("txtCUI");
        auto* adauga = dialog.findChild<QPushButton*>("cmdAdauga");
        QCOMPARE(withoutMnemonic(dialog.findChild<QLabel*>("lblNumeFirma")->text()),
                 QStringLiteral("Nume firma:"));
        QCOMPARE(withoutMnemonic(dialog.findChild<QLabel*>("lblCUI")->text()),
                 QStringLiteral("Cod fiscal (CUI):"));

        // Tab goes the way the eye reads, and round again.
        QCOMPARE(dialog.focusWidget(), name);
        // Tab goes from CUI to Adauga and then wraps round to the name.
        const QWidget* order[] = {cui, adauga, name};
        for (const QWidget* next : order) {
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            QCOMPARE(dialog.focusWidget(), next);
        }
        // The letters of the captions reach their fields.
        QTest::keyClick(&dialog, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(dialog.focusWidget(), cui);
        QTest::keyClicks(cui, QStringLiteral("RO7007"));
        QTest::keyClick(&dialog, Qt::Key_N, Qt::AltModifier);
        QCOMPARE(dialog.focusWidget(), name);
        QTest::keyClicks(name, QStringLiteral("Gamma Soft SRL"));
        // Enter in a field is "Adauga".
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(fs::exists(inst_->home.companyDatabase("RO7007")));
    }

    void escapeLeavesWithoutAChoice() {
        FrmSelectCompany& window = inst_->open();
        FrmCompanyCreate* dialog = nullptr;
        QTRY_VERIFY((dialog = visibleCreateDialog(&window)) != nullptr);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto* name = dialog->findChild<QLineEdit*>("txtNumeFirma");
        QTest::keyClicks(name, QStringLiteral("Gamma Soft SRL"));
        // Escape closes the create dialog without creating anything, so the list keeps only its
        // demo and add rows.
        QTest::keyClick(name, Qt::Key_Escape);
        QTRY_VERIFY(visibleCreateDialog(&window) == nullptr);
        QVERIFY(!window.companyCreated());
        QCOMPARE(inst_->list()->topLevelItemCount(), 2);

        // Escape on the list rejects the selection window, and no company is selected.
        QTest::keyClick(inst_->list(), Qt::Key_Escape);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QVERIFY(!inst_->selection->boolCompanySelected());
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstFrmSelectCompany)
#include "tst_frmSelectCompany.moc"
