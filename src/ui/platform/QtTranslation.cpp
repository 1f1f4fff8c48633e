/*
 * Loads qt_ro.qm from the share folder's translations subfolder and installs it on the running
 * application.
 */
#include "ui/platform/QtTranslation.h"

#include <QCoreApplication>
#include <QString>
#include <QTranslator>
#include <memory>

namespace quorint {

bool QtTranslation::install(const std::filesystem::path& shareFolder) {
    // The translator is parented to the application from the start; on any failure, the unique_ptr
    // deletes it on return.
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    const QString folder = QString::fromStdString((shareFolder / "translations").string());
    if (!translator->load(QStringLiteral("qt_ro"), folder) ||
        !QCoreApplication::installTranslator(translator.get())) {
        return false;
    }
    // The application object owns it from here on.
    translator.release();
    return true;
}

}  // namespace quorint
