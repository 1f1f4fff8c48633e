#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "../support/MainWindowHarness.h"
#include "../support/OffscreenScreens.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/SupplierStore.h"
#include "ui/platform/WindowPlacement.h"

namespace quorint::test {

// The main window on the screens users have: it takes the screen's free area, the editor shows
// the document's totals and "Inregistrare" without scrolling, and the window opens again where
// the user left it.
class TstEditorFitsTheScreen : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<MainWindowHarness> main_;

    // A window of its own per start, its place kept where the program keeps it.
    std::unique_ptr<FrmMain> mainWindow(QScreen* screen) {
        auto window = main_->newWindow(screen);
        window->setPlacementFile(main_->home().configIni());
        return window;
    }

    // Whole inside the editor's visible part, nothing scrolled.
    static bool inSight(QWidget* control, const QScrollArea* area) {
        const QRect shown(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
        return control->isVisible() && area->viewport()->rect().contains(shown);
    }

  private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::screens().size(), 3); }

    void init() {
        main_ = std::make_unique<MainWindowHarness>();
        // A VAT payer under VAT on collection: the editor shows every frame it has.
        SupplierStore suppliers(main_->db());
        SupplierRow supplier = suppliers.load();
        supplier.FurnizorPlatitorTVA = false;
        supplier.FurnizorTvaLaIncasare = false;
        suppliers.save(supplier);
        DocumentSeriesStore(main_->db())
            .add({.FurnizorTipDocument = "Factura",
                  .FurnizorSerieDocument = "A",
                  .FurnizorPrimulNrDocument = 1,
                  .FurnizorNrCurentDocument = 1,
                  .FurnizorSerieActiva = "activ"});
    }

    void cleanup() { main_.reset(); }

    void theEditorShowsItsTotalsAndRegistrationWithoutScrolling_data() {
        QTest::addColumn<QString>("screen");
        QTest::newRow("1366x768") << "laptop";
        QTest::newRow("1920x1080") << "desktop";
    }
    void theEditorShowsItsTotalsAndRegistrationWithoutScrolling() {
        QFETCH(QString, screen);
        QScreen* target = screenNamed(screen);
        QVERIFY(target != nullptr);
        const auto window = mainWindow(target);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The window takes the screen's free area.
        const QRect area = target->availableGeometry();
        QTRY_VERIFY(window->isMaximized());
        QVERIFY2(area.contains(window->frameGeometry()), qPrintable(screen));
        QVERIFY(window->width() >= area.width() - 20);
        QVERIFY(window->height() >= area.height() - 60);

        window->findChild<QAction*>(QStringLiteral("Mnu_factura"))->trigger();
        auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("scrEditor"));
        QVERIFY(scroll != nullptr);
        QCoreApplication::processEvents();
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        // Under a window manager's title bar too: the editor asks for no more height than the
        // screen leaves below it and the menu bar.
        const int room = area.height() - WindowPlacement::kDecoration.height() -
                         window->menuBar()->sizeHint().height();
        QVERIFY2(scroll->widget()->minimumSizeHint().height() <= room,
                 qPrintable(QString::number(scroll->widget()->minimumSizeHint().height())));
        for (const char* name : {"txtTotalGENERAL", "cmdInregistrare", "ListView1"}) {
            QVERIFY2(inSight(window->findChild<QWidget*>(QString::fromLatin1(name)), scroll), name);
        }
        // The room left goes to the lines.
        const auto* lines = window->findChild<QWidget*>(QStringLiteral("ListView1"));
        QVERIFY(lines->height() >= lines->minimumHeight() + 40);
    }

    // The header "Cota TVA: ..." that the first line brings moves nothing of the editor.
    void theRateHeaderMovesNothing() {
        const auto window = mainWindow(screenNamed(QStringLiteral("laptop")));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->findChild<QAction*>(QStringLiteral("Mnu_factura"))->trigger();
        QCoreApplication::processEvents();
        const QStringList watched{"fraEmitent", "fraProdus", "ListView1", "txtTotalGENERAL",
                                  "cmdInregistrare"};
        const auto places = [&] {
            QList<QRect> rects;
            for (const QString& name : watched) {
                QWidget* control = window->findChild<QWidget*>(name);
                rects << QRect(control->mapTo(window.get(), QPoint(0, 0)), control->size());
            }
            return rects;
        };
        const QList<QRect> before = places();
        auto* header = window->findChild<QLabel*>(QStringLiteral("lblCotaTVA_Antet"));
        QVERIFY(!header->isVisible());

        auto* product = window->findChild<QComboBox*>(QStringLiteral("cboProdus"));
        product->setFocus();
        QTest::keyClicks(product->lineEdit(), QStringLiteral("Ambalaj"));
        QTest::keyClicks(window->findChild<QLineEdit*>(QStringLiteral("txtCantitate")),
                         QStringLiteral("2"));
        auto* price = window->findChild<QLineEdit*>(QStringLiteral("txtPretUM"));
        QTest::keyClicks(price, QStringLiteral("10"));
        QTest::keyClick(price, Qt::Key_Return);
        QCOMPARE(window->findChild<QTreeWidget*>(QStringLiteral("ListView1"))->topLevelItemCount(),
                 1);
        QVERIFY(header->isVisible());
        QVERIFY(header->text().startsWith(QStringLiteral("Cota TVA: ")));
        QCoreApplication::processEvents();
        const QList<QRect> after = places();
        for (qsizetype i = 0; i < watched.size(); ++i) {
            QVERIFY2(before[i] == after[i], qPrintable(watched[i]));
        }
        QVERIFY(main_->prompter().unexpected().empty());
    }

    // Closed as the user left it, the window opens so again at the next start: maximized, or
    // at the place and size given to it.
    void theWindowOpensWhereTheUserLeftIt() {
        QScreen* laptop = screenNamed(QStringLiteral("laptop"));
        const QRect area = laptop->availableGeometry();
        const QRect placed(area.left() + 100, area.top() + 80, 1000, 640);
        {
            const auto window = mainWindow(laptop);
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            QTRY_VERIFY(window->isMaximized());
            window->showNormal();
            window->setGeometry(placed);
            QTRY_COMPARE(window->geometry(), placed);
            QVERIFY(window->close());
        }
        {
            const auto window = mainWindow(laptop);
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            QVERIFY(!window->isMaximized());
            QCOMPARE(window->geometry(), placed);
            window->showMaximized();
            QTRY_VERIFY(window->isMaximized());
            QVERIFY(window->close());
        }
        const auto window = mainWindow(laptop);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_VERIFY(window->isMaximized());
        window->showNormal();
        QTRY_COMPARE(window->geometry(), placed);
    }
};

}  // namespace quorint::test

int main(int argc, char** argv) {
    QTemporaryDir dir;
    if (!quorint::test::useOffscreenScreens(dir)) return 1;
    QApplication app(argc, argv);
    quorint::test::TstEditorFitsTheScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_EditorFitsTheScreen.moc"
