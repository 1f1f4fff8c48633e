/*
 * Checks that after the translations are installed, the widgets Qt builds itself read in Romanian.
 * This covers the right-click menus of text fields, the standard dialog buttons, the message box
 * answers and the labels and buttons of Qt's own file dialog. Menus are opened by a synthetic
 * context-menu event. A polling timer catches the popup, turns its actions into plain entries with
 * entriesOf and closes it. The other checks build a widget and compare captions with the mnemonic
 * ampersand stripped.
 */
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "../support/MenuTexts.h"
#include "TestPaths.h"
#include "ui/platform/QtTranslation.h"

namespace quorint::test {

// The entries of a menu as the user reads them: "-" for a separator (a menu draws none at its
// ends nor two in a row), the key after the tab left out.
QStringList entriesOf(const QMenu* menu) {
    // Worked example: actions [separator, "&Undo\tCtrl+Z", separator, separator, "Copy",
    // separator] give ["Undo", "-", "Copy"]. The leading separator is dropped because the list is
    // still empty, the repeated one because the last entry is already "-", and the trailing one by
    // the removal below.
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            // Only the part before the tab is kept, so the shortcut text shown at the right of the
            // entry is not compared.
            entries << withoutMnemonic(action->text().section(u'\t', 0, 0));
        } else if (!entries.isEmpty() && entries.last() != QStringLiteral("-")) {
            entries << QStringLiteral("-");
        }
    }
    if (!entries.isEmpty() && entries.last() == QStringLiteral("-")) {
        entries.removeLast();
    }
    return entries;
}

// Runs `look` on the popup menu once it is up, also when the widget that opened it waits inside
// it.
void whenPopupShown(std::function<void(QMenu*)> look) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, look] {
        // Watches the active popup rather than the modal widget, since a context menu is a popup.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            timer->stop();
            timer->deleteLater();
            look(menu);
        }
    });
    timer->start();
}

class TstQtTranslation : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY(QtTranslation::install(test::TestPaths::share())); }

    void textFieldMenusReadRomanian_data() {
        QTest::addColumn<QWidget*>("field");
        QTest::addColumn<QStringList>("entries");
        const QStringList editing = {"Anulează", "Refă",   "-", "Decupează",     "Copiază",
                                     "Lipește",  "Șterge", "-", "Selectează tot"};
        // The widgets are created here without an owner; the test function takes ownership of each
        // one.
        QTest::newRow("one line") << static_cast<QWidget*>(new QLineEdit) << editing;
        QTest::newRow("several lines") << static_cast<QWidget*>(new QPlainTextEdit) << editing;
        QTest::newRow("rich text") << static_cast<QWidget*>(new QTextEdit) << editing;
        // The date field adds its step up and step down entries after a separator.
        QTest::newRow("date") << static_cast<QWidget*>(new QDateEdit)
                              << editing + QStringList({"-", "Pas în sus", "Pas în jos"});
    }
    void textFieldMenusReadRomanian() {
        QFETCH(QWidget*, field);
        QFETCH(QStringList, entries);
        // Owns the row's widget, so it is deleted when this row's test returns.
        const std::unique_ptr<QWidget> owner(field);
        field->show();
        // The field must be shown and exposed so that mapToGlobal gives a real position for the
        // event below.
        QVERIFY(QTest::qWaitForWindowExposed(field));

        QStringList shown;
        whenPopupShown([&shown](QMenu* menu) {
            shown = entriesOf(menu);
            menu->close();
        });
        // What a right click on the field delivers; a field that scrolls gets it on its viewport.
        QWidget* target = field;
        // The plain-text and rich-text edits are scroll areas, so their menu is opened by the
        // viewport; the line and date edits take the event themselves.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(field)) {
            target = area->viewport();
        }
        const QPoint inside(5, 5);
        // The local point (5, 5) and its global mapping describe a mouse right click just inside
        // the top-left corner.
        QContextMenuEvent click(QContextMenuEvent::Mouse, inside, target->mapToGlobal(inside));
        QApplication::sendEvent(target, &click);
        // Waits until the popup callback has filled the entries, since the menu may be caught only
        // after the event was sent.
        QTRY_COMPARE(shown, entries);
    }

    void standardButtonsReadRomanian() {
        struct Case {
            QDialogButtonBox::StandardButton button;
            const char* caption;
        };
        const Case cases[] = {
            {QDialogButtonBox::Yes, "Da"},          {QDialogButtonBox::No, "Nu"},
            {QDialogButtonBox::Ok, "OK"},           {QDialogButtonBox::Cancel, "Anulare"},
            {QDialogButtonBox::Open, "Deschide"},   {QDialogButtonBox::Save, "Salvează"},
            {QDialogButtonBox::Close, "Închide"},   {QDialogButtonBox::Apply, "Aplică"},
            {QDialogButtonBox::Discard, "Renunță"}, {QDialogButtonBox::Retry, "Reîncearcă"},
        };
        // All buttons are put into one box, so every caption is checked against the same installed
        // translation.
        QDialogButtonBox::StandardButtons all;
        for (const Case& c : cases) {
            all |= c.button;
        }
        const QDialogButtonBox box(all);
        for (const Case& c : cases) {
            QCOMPARE(withoutMnemonic(box.button(c.button)->text()), QString::fromUtf8(c.caption));
        }
    }

    void questionBoxAnswersDaOrNu() {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorint"),
                        QStringLiteral("STERGETI ACEASTA FIRMA ?"),
                        QMessageBox::Yes | QMessageBox::No);
        // Here the full caption is compared, so the ampersand must sit before the first letter.
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Da"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Nu"));
    }

    void fileDialogsReadRomanian_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("accept");
        // The accept mode is kept as an int in the data column and cast back in the test.
        QTest::newRow("open") << int(QFileDialog::AcceptOpen) << "Deschide";
        QTest::newRow("save") << int(QFileDialog::AcceptSave) << "Salvează";
    }
    void fileDialogsReadRomanian() {
        QFETCH(int, mode);
        QFETCH(QString, accept);
        QFileDialog dialog(nullptr, QString(), QDir::tempPath());
        // Qt's own dialog is forced because only it has the named child labels and button box that
        // are looked up below.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(static_cast<QFileDialog::AcceptMode>(mode));
        struct Label {
            const char* name;
            const char* text;
        };
        const Label labels[] = {
            {"lookInLabel", "Caută în:"},
            {"fileNameLabel", "Nume fișier:"},
            {"fileTypeLabel", "Fișiere de tipul:"},
        };
        for (const Label& label : labels) {
            auto* shown = dialog.findChild<QLabel*>(label.name);
            // A missing label fails with its object name instead of crashing on a null pointer.
            QVERIFY2(shown, label.name);
            QCOMPARE(withoutMnemonic(shown->text()), QString::fromUtf8(label.text));
        }
        auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
        QVERIFY(buttons);
        // The accept button is Open or Save depending on the mode, and its expected caption comes
        // from the row.
        const QDialogButtonBox::StandardButton acceptButton =
            mode == QFileDialog::AcceptOpen ? QDialogButtonBox::Open : QDialogButtonBox::Save;
        QCOMPARE(withoutMnemonic(buttons->button(acceptButton)->text()), accept);
        QCOMPARE(withoutMnemonic(buttons->button(QDialogButtonBox::Cancel)->text()),
                 QStringLiteral("Anulare"));
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstQtTranslation)
#include "tst_QtTranslation.moc"
