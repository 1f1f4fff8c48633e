/*
 * Checks that an exception thrown from a slot is turned into an error message through the
 * application's prompter instead of ending the program. It also checks that a second failure while
 * that message is still up adds no second box. RecordingPrompter stands in for the real dialogs:
 * it keeps every icon and text it is handed and can run a scripted click from inside the first
 * message. Each test sets the prompter on the shared GuardedApplication before clicking buttons
 * and clears it before its local prompter goes out of scope.
 */
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <string>
#include <vector>

#include "core/foundation/storage/engines/DatabaseError.h"
#include "core/platform/Prompter.h"
#include "ui/platform/GuardedApplication.h"

namespace quorint::test {

// Records the messages; `whileShown` runs inside the first one, as a user's click would while
// the box is up.
class RecordingPrompter final : public Prompter {
  public:
    // Records the icon and text, then runs the scripted action at most once, from inside the call,
    // the way a click would arrive while a real box waits for the user.
    void showMessage(MessageIcon icon, const std::string& text, const std::string&) override {
        icons.push_back(icon);
        texts.push_back(text);
        if (whileShown) {
            // The function is cleared before act() runs. A nested showMessage caused by act
            // therefore finds it empty and does not run it again and recurse; a moved-from
            // std::function is not guaranteed to be empty, so it is also set to nullptr.
            auto act = std::move(whileShown);
            whileShown = nullptr;
            act();
        }
    }
    // Every question is answered no, and every chooser below returns nothing, as if the user
    // cancelled.
    bool askYesNo(MessageIcon, const std::string&, const std::string&) override { return false; }
    std::optional<std::string> chooseOpenFile(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseSaveFile(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseFolder(const std::string&) override { return std::nullopt; }
    std::optional<std::string> askPassword(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void openWithSystemViewer(const std::string&) override {}

    std::vector<MessageIcon> icons;
    std::vector<std::string> texts;
    std::function<void()> whileShown;
};

class TstGuardedApplication : public QObject {
    Q_OBJECT

  public:
    // The application is created in main before this object and outlives every test, so holding a
    // reference is enough.
    explicit TstGuardedApplication(GuardedApplication& app) : app_(app) {}

  private slots:
    void failureInAHandlerBecomesAMessageAndTheProgramGoesOn() {
        RecordingPrompter prompter;
        app_.setPrompter(&prompter);
        QPushButton failing(QStringLiteral("Lista"));
        QObject::connect(&failing, &QPushButton::clicked, [] {
            throw DatabaseError(10, "Retea intrerupta: fisierul bazei de date lipseste");
        });
        int worked = 0;
        QPushButton working(QStringLiteral("Alta"));
        QObject::connect(&working, &QPushButton::clicked, [&worked] { ++worked; });

        // The test expects exactly one message, with the Error icon and with the exception's own
        // text somewhere in it.
        QTest::mouseClick(&failing, Qt::LeftButton);
        QCOMPARE(prompter.texts.size(), std::size_t{1});
        QCOMPARE(prompter.icons.front(), MessageIcon::Error);
        QVERIFY(prompter.texts.front().find("Retea intrerupta: fisierul bazei de date lipseste") !=
                std::string::npos);

        // An unrelated button still works after the failure, and the same failure later shows a
        // second message, so the guard does not stop on the first error.
        QTest::mouseClick(&working, Qt::LeftButton);
        QCOMPARE(worked, 1);
        QTest::mouseClick(&failing, Qt::LeftButton);
        QCOMPARE(prompter.texts.size(), std::size_t{2});
        // The prompter is local to this test, so the application must not keep a pointer to it
        // after the test returns.
        app_.setPrompter(nullptr);
    }

    void failureWhileItsMessageIsUpShowsNoSecondBox() {
        RecordingPrompter prompter;
        app_.setPrompter(&prompter);
        QPushButton failing(QStringLiteral("Lista"));
        QObject::connect(&failing, &QPushButton::clicked,
                         [] { throw DatabaseError(10, "disk I/O error"); });
        // Clicks the failing button again while the first message is being shown.
        prompter.whileShown = [&failing] { QTest::mouseClick(&failing, Qt::LeftButton); };

        QTest::mouseClick(&failing, Qt::LeftButton);
        // The nested failure is recorded nowhere: one text only.
        QCOMPARE(prompter.texts.size(), std::size_t{1});

        // Once the first box has returned, a new failure shows a message again, so the suppression
        // lasts only while a message is up.
        QTest::mouseClick(&failing, Qt::LeftButton);
        QCOMPARE(prompter.texts.size(), std::size_t{2});
        app_.setPrompter(nullptr);
    }

  private:
    GuardedApplication& app_;
};

}  // namespace quorint::test

// The test object is run by hand instead of through QTEST_MAIN, because the application object
// must be a GuardedApplication for its guard to wrap the clicks sent during qExec.
int main(int argc, char** argv) {
    quorint::GuardedApplication app(argc, argv);
    quorint::test::TstGuardedApplication test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_GuardedApplication.moc"
