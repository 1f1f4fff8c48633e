/*
 * Loads an image file through Qt, converts it to 24-bit RGB and packs its rows into a Picture;
 * returns nullopt when Qt cannot read the file.
 */
#include "ui/configuration/QtPictureDecoder.h"

#include <QImage>
#include <QString>

namespace quorint {

std::optional<Picture> QtPictureDecoder::decode(const std::filesystem::path& file) {
    QImage image(QString::fromStdString(file.string()));
    if (image.isNull()) return std::nullopt;
    image = image.convertToFormat(QImage::Format_RGB888);
    Picture picture{.width = image.width(), .height = image.height(), .rgb = {}};
    // Scan lines can be padded, so only width × 3 bytes of each row are copied: width 5 copies 15
    // bytes.
    const auto rowBytes = static_cast<std::size_t>(image.width()) * 3u;
    picture.rgb.reserve(rowBytes * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        picture.rgb.insert(picture.rgb.end(), line, line + rowBytes);
    }
    return picture;
}

}  // namespace quorint
