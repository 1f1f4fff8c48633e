/*
 * Drives the Qt prompter's real dialogs and reads back what the user would see: icon, title, text,
 * button captions and what each answer returns. Each dialog blocks in its own event loop, so every
 * test first starts a polling timer. The timer waits for the modal dialog to appear, inspects it,
 * then clicks or types to close it, and the prompter call then returns its result for comparison.
 * Translations are installed once in initTestCase, and the expected captions depend on them.
 */
#include <QAbstractButton>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "../support/MenuTexts.h"
#include "TestPaths.h"
#include "ui/platform/QtPrompter.h"
#include "ui/platform/QtTranslation.h"

namespace quorint::test {

// Runs `act` on the message box once it is up, while the prompter waits inside it.
void whenBoxShown(std::function<void(QMessageBox*)> act) {
    // Polls every 10 ms. The prompter call blocks inside the box's own event loop, and this timer
    // keeps firing inside it.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // The timer is stopped and scheduled for deletion before `act` runs, so a box that
            // `act` leaves open is not handled twice.
            timer->stop();
            timer->deleteLater();
            act(box);
        }
    });
    timer->start();
}

class TstQtPrompter : public QObject {
    Q_OBJECT

  private slots:
    // Every caption checked below is expected in Romanian, so the translations must be installed
    // before any test runs.
    void initTestCase() { QVERIFY(QtTranslation::install(test::TestPaths::share())); }

    void messageShowsIconTextAndTitle() {
        struct Case {
            MessageIcon icon;
            QMessageBox::Icon expected;
            std::string title;
            QString expectedTitle;
        };
        // The third case shows that an empty title falls back to the same title as the first case;
        // the Error icon maps to Qt's Critical.
        const Case cases[] = {
            {MessageIcon::Information, QMessageBox::Information, "Quorint", "Quorint"},
            {MessageIcon::Error, QMessageBox::Critical, "Selectie firma", "Selectie firma"},
            {MessageIcon::Warning, QMessageBox::Warning, "", "Quorint"},
        };
        for (const Case& c : cases) {
            QString text;
            QString title;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            whenBoxShown([&](QMessageBox* box) {
                text = box->text();
                title = box->windowTitle();
                icon = box->icon();
                // Clicking OK closes the box, so showMessage returns and the values captured here
                // can be compared.
                box->button(QMessageBox::Ok)->click();
            });
            QtPrompter().showMessage(c.icon, "Selectati o firma din lista !", c.title);
            QCOMPARE(text, QStringLiteral("Selectati o firma din lista !"));
            QCOMPARE(title, c.expectedTitle);
            QCOMPARE(icon, c.expected);
        }
    }

    void questionAnswersYesOrNo() {
        // Runs once per answer, so askYesNo must return true only for the Yes button and false for
        // No.
        for (const bool yes : {true, false}) {
            QStringList captions;
            whenBoxShown([&](QMessageBox* box) {
                // The captions are read with the mnemonic ampersand removed, so only the
                // translated words are compared.
                captions << withoutMnemonic(box->button(QMessageBox::Yes)->text())
                         << withoutMnemonic(box->button(QMessageBox::No)->text());
                box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            const bool answer =
                QtPrompter().askYesNo(MessageIcon::Warning, "STERGETI ACEASTA FIRMA ?", "Quorint");
            QCOMPARE(answer, yes);
            QCOMPARE(captions, QStringList({"Da", "Nu"}));
        }
    }

    // The password dialog hides what is typed; Enter gives it, Escape gives nothing.
    void passwordIsTypedHiddenAndCancelledWithEscape() {
        // The same dialog is driven twice: once accepted with Return and once rejected with
        // Escape.
        for (const bool enter : {true, false}) {
            QString title;
            QString text;
            bool hidden = false;
            bool labelled = false;
            auto* timer = new QTimer;
            timer->setInterval(10);
            QObject::connect(timer, &QTimer::timeout, [&, timer, enter] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                // Other modal widgets are skipped until the prompter's own dialog, found by its
                // object name, is the active one.
                if (dialog == nullptr || dialog->objectName() != "frmParola") return;
                timer->stop();
                timer->deleteLater();
                title = dialog->windowTitle();
                // The child widgets are found by object name, so renaming them in the dialog
                // breaks this test.
                text = dialog->findChild<QLabel*>("lblText")->text();
                auto* field = dialog->findChild<QLineEdit*>("txtParola");
                hidden = field->echoMode() == QLineEdit::Password;
                auto* label = dialog->findChild<QLabel*>("lblParola");
                // The label must point at the field and carry an ampersand, so its keyboard
                // shortcut moves focus into the password field.
                labelled = label->buddy() == field && label->text().contains('&');
                // Types into the field first, so cancelling can be told apart from an empty
                // answer: after Escape nothing is returned even though text was typed.
                QTest::keyClicks(field, QStringLiteral("Parola 7"));
                QTest::keyClick(field, enter ? Qt::Key_Return : Qt::Key_Escape);
            });
            timer->start();
            const auto typed =
                QtPrompter().askPassword("Introduceti parola firmei:", "Parola firmei");
            QCOMPARE(title, QStringLiteral("Parola firmei"));
            QCOMPARE(text, QStringLiteral("Introduceti parola firmei:"));
            QVERIFY(hidden);
            QVERIFY(labelled);
            // Return gives exactly the typed characters, spaces included; Escape gives no value at
            // all.
            QCOMPARE(typed.has_value(), enter);
            if (enter) QCOMPARE(*typed, std::string("Parola 7"));
        }
    }

    // An address pasted into a line that shows it; Enter gives it, Escape gives nothing.
    void textIsTypedAndCancelledWithEscape() {
        for (const bool enter : {true, false}) {
            QString title;
            bool shown = false;
            auto* timer = new QTimer;
            timer->setInterval(10);
            // Unlike the password test, any QInputDialog is accepted, and the only line edit
            // inside it is the field.
            QObject::connect(timer, &QTimer::timeout, [&, timer, enter] {
                auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                if (dialog == nullptr) return;
                timer->stop();
                timer->deleteLater();
                title = dialog->windowTitle();
                auto* field = dialog->findChild<QLineEdit*>();
                // The typed text must stay visible, so the echo mode must be Normal and not
                // Password.
                shown = field->echoMode() == QLineEdit::Normal;
                QTest::keyClicks(field, QStringLiteral("https://localhost/cb?code=abc"));
                QTest::keyClick(field, enter ? Qt::Key_Return : Qt::Key_Escape);
            });
            timer->start();
            const auto typed = QtPrompter().askText("Lipiti adresa:", "e-Factura SPV");
            QCOMPARE(title, QStringLiteral("e-Factura SPV"));
            QVERIFY(shown);
            QCOMPARE(typed.has_value(), enter);
            if (enter) QCOMPARE(*typed, std::string("https://localhost/cb?code=abc"));
        }
    }
};

}  // namespace quorint::test

// A plain QApplication is enough here, since only the prompter's dialogs are exercised.
QTEST_MAIN(quorint::test::TstQtPrompter)
#include "tst_QtPrompter.moc"
