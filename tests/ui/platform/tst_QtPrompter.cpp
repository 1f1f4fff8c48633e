#include <QAbstractButton>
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
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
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
    void initTestCase() { QVERIFY(QtTranslation::install(test::TestPaths::share())); }

    void messageShowsIconTextAndTitle() {
        struct Case {
            MessageIcon icon;
            QMessageBox::Icon expected;
            std::string title;
            QString expectedTitle;
        };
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
                box->button(QMessageBox::Ok)->click();
            });
            QtPrompter().showMessage(c.icon, "Selectati o firma din lista !", c.title);
            QCOMPARE(text, QStringLiteral("Selectati o firma din lista !"));
            QCOMPARE(title, c.expectedTitle);
            QCOMPARE(icon, c.expected);
        }
    }

    void questionAnswersYesOrNo() {
        for (const bool yes : {true, false}) {
            QStringList captions;
            whenBoxShown([&](QMessageBox* box) {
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
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstQtPrompter)
#include "tst_QtPrompter.moc"
