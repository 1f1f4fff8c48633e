/*
 * The constructor turns on the database's tracking of others' writes and starts a one-second
 * timer. Each tick first checks mayTell. Only when that passes does it collect the tables others
 * wrote and emit them together as one set.
 */
#include "ui/platform/OthersWritesWatch.h"

#include <QApplication>
#include <algorithm>

#include "core/foundation/storage/Database.h"
#include "ui/platform/WaitingEvents.h"

namespace quorint {

OthersWritesWatch::OthersWritesWatch(Database& db, QObject* parent) : QObject(parent), db_(db) {
    db_.watchOthersWrites();
    timer_.setInterval(kInterval);
    connect(&timer_, &QTimer::timeout, this, &OthersWritesWatch::tick);
    timer_.start();
}

void OthersWritesWatch::follow(QWidget* window) { followers_.emplace_back(window); }

bool OthersWritesWatch::mayTell() const {
    // An open popup, such as a menu or a combo box's list, also puts the turn off.
    if (WaitingEvents::inside() || db_.inTransaction() ||
        QApplication::activePopupWidget() != nullptr) {
        return false;
    }
    const QWidget* modal = QApplication::activeModalWidget();
    return modal == nullptr ||
           std::any_of(followers_.begin(), followers_.end(),
                       [modal](const QPointer<QWidget>& window) { return window == modal; });
}

bool OthersWritesWatch::tick() {
    if (!mayTell()) return false;
    pending_.merge(db_.writtenByOthers());
    if (pending_.empty()) return true;
    // The set is moved out and cleared before the emit, so a handler that re-enters tick starts
    // from an empty set. The clear is needed because a moved-from set's contents are unspecified.
    const std::set<std::string> tables = std::move(pending_);
    pending_.clear();
    emit written(tables);
    return true;
}

}  // namespace quorint
