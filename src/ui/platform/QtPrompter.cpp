/*
 * Implements the Prompter questions with Qt's standard dialogs, each parented to the window that
 * is active at the call. The helpers give an untitled box the program's name, map MessageIcon to
 * Qt's icons, and turn a file dialog's empty answer into nothing. The question calls block until
 * their dialog closes. openWithSystemViewer only hands the target to the desktop.
 */
#include "ui/platform/QtPrompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QUrl>

#include "ui/platform/FrmParola.h"

namespace quorint {

namespace {

// A box without a title of its own carries the program's name.
QString titleOf(const std::string& title) {
    return title.empty() ? QStringLiteral("Quorint") : QString::fromStdString(title);
}

QMessageBox::Icon iconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
    }
    // Reached only for a value outside the four enumerators.
    return QMessageBox::NoIcon;
}

std::optional<std::string> chosen(const QString& path) {
    // File dialogs answer with an empty path when they are cancelled.
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path.toStdString();
}

}  // namespace

void QtPrompter::showMessage(MessageIcon icon, const std::string& text, const std::string& title) {
    // When no window is active, the box has no parent.
    QMessageBox box(iconOf(icon), titleOf(title), QString::fromStdString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool QtPrompter::askYesNo(MessageIcon icon, const std::string& text, const std::string& title) {
    // "Da" and "Nu" come from the program's translation of Qt, with their letters.
    QMessageBox box(iconOf(icon), titleOf(title), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    // Any answer other than Yes reads as false, closing the box included.
    return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> QtPrompter::chooseOpenFile(const std::string& title,
                                                      const std::string& filter) {
    // With an empty start directory, the dialog uses its own default folder.
    return chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                               QString::fromStdString(title), QString(),
                                               QString::fromStdString(filter)));
}

std::optional<std::string> QtPrompter::chooseSaveFile(const std::string& title,
                                                      const std::string& suggestedPath) {
    // The suggested path fills the dialog's starting folder and file name.
    return chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                               QString::fromStdString(title),
                                               QString::fromStdString(suggestedPath)));
}

std::optional<std::string> QtPrompter::chooseFolder(const std::string& title) {
    return chosen(QFileDialog::getExistingDirectory(QApplication::activeWindow(),
                                                    QString::fromStdString(title)));
}

std::optional<std::size_t> QtPrompter::chooseItem(const std::string& title, const std::string& text,
                                                  const std::vector<std::string>& items) {
    QStringList choices;
    for (const std::string& item : items) choices << QString::fromStdString(item);
    bool ok = false;
    // Item 0 is preselected and the list is not editable, so an accepted answer is one of the
    // items.
    const QString picked =
        QInputDialog::getItem(QApplication::activeWindow(), titleOf(title),
                              QString::fromStdString(text), choices, 0, false, &ok);
    if (!ok) return std::nullopt;
    // The picked text is mapped back to its position; with two equal items, the first one's index
    // is returned.
    const auto index = choices.indexOf(picked);
    if (index < 0) return std::nullopt;
    return static_cast<std::size_t>(index);
}

std::optional<std::string> QtPrompter::askText(const std::string& text, const std::string& title) {
    bool ok = false;
    const QString typed =
        QInputDialog::getText(QApplication::activeWindow(), titleOf(title),
                              QString::fromStdString(text), QLineEdit::Normal, QString(), &ok);
    // OK on an empty field gives an empty string, not nothing.
    if (!ok) return std::nullopt;
    return typed.toStdString();
}

std::optional<std::string> QtPrompter::askPassword(const std::string& text,
                                                   const std::string& title) {
    // An empty title becomes the program's name here too, through titleOf.
    FrmParola dialog(QString::fromStdString(text), titleOf(title), QApplication::activeWindow());
    return dialog.ask();
}

void QtPrompter::openWithSystemViewer(const std::string& pathOrUrl) {
    const QString target = QString::fromStdString(pathOrUrl);
    // Links (http:, mailto:) keep their scheme; anything else is a path on this machine.
    QUrl url(target);
    // A one-letter scheme is taken as a drive: "C:\f.pdf" parses with scheme "C" and is opened as
    // a local file, like "/tmp/f.pdf", which has no scheme at all.
    if (url.scheme().size() < 2) {
        url = QUrl::fromLocalFile(target);
    }
    QDesktopServices::openUrl(url);
}

}  // namespace quorint
