/*
 * Drives the update from the user's side: a check may raise a banner and an update window,
 * accepting that window downloads under a progress window, a verified download opens an
 * installation window counting down by the second, and installing launches the up companion and
 * ends the program. Waits go through pause or the cooperative HTTP client, so windows and timers
 * keep running.
 */
#include "ui/update/UpdateFlow.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QUrl>

#include "core/platform/DetachedProcess.h"
#include "core/update/InstallCountdown.h"
#include "core/update/UpdateDownload.h"
#include "core/update/Updater.h"
#include "ui/backup/BackupReminder.h"
#include "ui_FrmBanner.h"
#include "ui_FrmInstalare.h"
#include "ui_FrmUpdate.h"
#include "ui_FrmUpdateProgress.h"

namespace quorint {

namespace {

using std::chrono::milliseconds;

// While waiting, the client turns the event loop without user input: windows repaint and timers
// fire, but clicks and keys stay queued until the request ends.
HttpClient cooperative(HttpClient::Limits limits = {}) {
    HttpClient http(limits);
    http.setWhileWaiting(
        [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    return http;
}

// A click on the picture, anywhere but on its close button.
class ClickFilter : public QObject {
  public:
    ClickFilter(QObject* parent, std::function<void()> clicked)
        : QObject(parent), clicked_(std::move(clicked)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every mouse release on the picture runs the callback; the event still goes on to the
        // picture.
        if (event->type() == QEvent::MouseButtonRelease) clicked_();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> clicked_;
};

}  // namespace

UpdateFlow::UpdateFlow(HomeFolder home, const ProgramSettings& settings, Prompter& prompter,
                       QWidget* mainWindow, std::function<void()> exitProgram)
    : home_(home),
      settings_(settings),
      prompter_(prompter),
      mainWindow_(mainWindow),
      exitProgram_(std::move(exitProgram)),
      check_(std::move(home), settings, UpdateSite(settings.updateUrl(), cooperative())) {}

UpdateFlow::~UpdateFlow() = default;

void UpdateFlow::pause(milliseconds wait) {
    QEventLoop loop;
    QTimer::singleShot(wait, &loop, &QEventLoop::quit);
    loop.exec();
}

bool UpdateFlow::check(bool asked) {
    const UpdateCheck::Offer offer =
        check_.Check_Update(!updateWindow_.isNull(), asked ? &prompter_ : nullptr);
    if (offer.banner) showBanner(offer);
    if (!offer.update) return false;

    auto* window = new QDialog(mainWindow_, Qt::WindowStaysOnTopHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    Ui::FrmUpdate form;
    form.setupUi(window);
    window->setWindowTitle(QString::fromStdString(offer.caption));
    form.lblTitlu->setText(QString::fromStdString(offer.heading));
    form.txtNote->setHtml(QString::fromStdString(offer.notesHtml));
    connect(form.cmdNuAcum, &QPushButton::clicked, window, [this, window] {
        window->close();
        // Declining restarts the backup reminder, stopped while the window shows; accepting goes
        // to the download without restarting it.
        if (reminder_ != nullptr) reminder_->start();
    });
    connect(form.cmdUpdateazaAcum, &QPushButton::clicked, window, [this, window] {
        window->close();
        pause(milliseconds(500));
        download();
    });
    if (reminder_ != nullptr) reminder_->stop();
    updateWindow_ = window;
    window->show();
    return true;
}

void UpdateFlow::showBanner(const UpdateCheck::Offer& offer) {
    auto* window = new QDialog(mainWindow_, Qt::FramelessWindowHint | Qt::Tool);
    window->setAttribute(Qt::WA_DeleteOnClose);
    Ui::FrmBanner form;
    form.setupUi(window);
    const QPixmap picture(QString::fromStdString(offer.bannerPicture.string()));
    // No picture, no banner.
    if (picture.isNull()) {
        // The dialog was never shown, so it is deleted through the event loop instead of by
        // closing.
        window->deleteLater();
        return;
    }
    form.imgBanner->setPixmap(picture);
    connect(form.cmdX, &QPushButton::clicked, window, &QDialog::close);
    const QString link = QString::fromStdString(offer.bannerLink);
    form.imgBanner->installEventFilter(new ClickFilter(window, [window, link] {
        window->close();
        pause(milliseconds(500));
        QDesktopServices::openUrl(QUrl(link));
    }));
    window->show();
}

void UpdateFlow::download() {
    if (!check_.descriptor()) return;
    if (menu_ != nullptr) menu_->setEnabled(false);
    QDialog progress(mainWindow_);
    Ui::FrmUpdateProgress form;
    form.setupUi(&progress);
    progress.show();
    // The download gets a cooperative client with the installer's limits, pause as its way to
    // wait, and a callback writing captions into the progress window's title.
    UpdateDownload update(
        home_, *check_.descriptor(),
        UpdateSite(settings_.updateUrl(), cooperative(UpdateSite::installerLimits())), prompter_,
        &pause, [&progress](const std::string& caption) {
            progress.setWindowTitle(QString::fromStdString(caption));
        });
    // Only a download reported as verified leads to the installation window.
    const bool verified = update.Auto_Update();
    progress.close();
    // The menu command is enabled again whatever the download's result.
    if (menu_ != nullptr) menu_->setEnabled(true);
    if (verified) installWindow();
}

void UpdateFlow::installWindow() {
    auto* window = new QDialog(mainWindow_, Qt::WindowStaysOnTopHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // form and countdown are shared because the timer and button lambdas outlive this function;
    // the timer is the dialog's child and goes with it.
    auto form = std::make_shared<Ui::FrmInstalare>();
    form->setupUi(window);
    auto countdown = std::make_shared<InstallCountdown>();
    auto* timer = new QTimer(window);
    timer->setInterval(1000);
    form->lblSecunde->setText(QString::fromStdString(countdown->label()));
    connect(timer, &QTimer::timeout, window, [this, window, timer, form, countdown] {
        // Each second counts down once; when tick reports the end, installation starts as if the
        // button had been pressed.
        if (countdown->tick()) {
            timer->stop();
            window->close();
            install();
            return;
        }
        form->lblSecunde->setText(QString::fromStdString(countdown->label()));
    });
    connect(form->cmdInstaleazaAcum, &QPushButton::clicked, window, [this, window, timer] {
        timer->stop();
        window->close();
        install();
    });
    connect(form->cmdInchide, &QPushButton::clicked, window, [window, timer, countdown] {
        // Closing stops the countdown as well as the timer, so the timer never reaches install.
        countdown->stop();
        timer->stop();
        window->close();
    });
    timer->start();
    window->show();
}

void UpdateFlow::install() {
    pause(milliseconds(500));
    // Whether up starts is not waited for: the program ends either way, as it always has.
    Updater::launch(DetachedProcess::companion("up"), home_);
    exitProgram_();
}

}  // namespace quorint
