/*
 * Builds the icons for the buttons beside a chosen row. Each one asks the desktop theme for a list
 * of names, trying the plain name and then its symbolic form, and takes the first it finds. When
 * the theme has none of them, the PDF, cancel and restore icons fall back to a standard style
 * icon, and mail draws its own envelope.
 */
#include "ui/platform/ActionIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <initializer_list>

namespace quorint {

namespace {

// Names are tried in the order given, each as the plain name before its -symbolic form; a null
// icon means the theme has none of them.
QIcon themed(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        for (const QString& candidate :
             {QString::fromLatin1(name), QString::fromLatin1(name) + "-symbolic"}) {
            if (QIcon::hasThemeIcon(candidate)) return QIcon::fromTheme(candidate);
        }
    }
    return {};
}

// An envelope drawn at each size a tool button asks for, in the text colour of the desktop.
QIcon envelope(const QStyle& style) {
    QIcon icon;
    const QColor ink = style.standardPalette().color(QPalette::WindowText);
    for (const int size : {16, 22, 24, 32, 48}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(ink);
        // The pen and margins scale with size; at 24 pixels, the pen is 2 pixels wide and the body
        // is 18 by 12 pixels with a 3-pixel margin.
        pen.setWidthF(size / 12.0);
        painter.setPen(pen);
        const qreal margin = size / 8.0;
        const QRectF body(margin, size * 0.25, size - 2 * margin, size * 0.5);
        painter.drawRect(body);
        // The flap is two lines from the body's top corners that meet at its centre.
        painter.drawPolyline(QPolygonF{
            body.topLeft(), QPointF(body.center().x(), body.center().y()), body.topRight()});
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

QIcon orFallback(QIcon icon, const QStyle& style, QStyle::StandardPixmap fallback) {
    return icon.isNull() ? style.standardIcon(fallback) : icon;
}

}  // namespace

QIcon ActionIcons::pdf(const QStyle& style) {
    return orFallback(themed({"application-pdf", "x-office-document"}), style, QStyle::SP_FileIcon);
}

QIcon ActionIcons::mail(const QStyle& style) {
    const QIcon icon = themed({"mail-send", "mail-message-new"});
    return icon.isNull() ? envelope(style) : icon;
}

QIcon ActionIcons::cancel(const QStyle& style) {
    return orFallback(themed({"edit-delete", "process-stop"}), style,
                      QStyle::SP_DialogCancelButton);
}

QIcon ActionIcons::restore(const QStyle& style) {
    return orFallback(themed({"edit-undo", "document-revert"}), style, QStyle::SP_BrowserReload);
}

}  // namespace quorint
