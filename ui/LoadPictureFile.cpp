#include "LoadPictureFile.h"

#include "Logging.h"

#include <QImageReader>

bool LoadPictureFile(const QString& path, QImage* image, QSize* size) {
    *image = QImage();
    if (size != nullptr) {
        *size = QSize();
    }
    if (path.isEmpty()) {
        return false;
    }
    QImageReader reader(path);
    QImage loaded = reader.read();
    if (loaded.isNull()) {
        qCWarning(lcUi) << "cannot load image" << path << reader.errorString();
        return false;
    }
    // Images with transparency (icons, scroll-bar parts) keep it. Opaque
    // ones (the page images) are kept at three bytes a pixel: the same
    // colours, a quarter less memory than a 32-bit image.
    *image = loaded.convertToFormat(loaded.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB888);
    if (size != nullptr) {
        *size = image->size();
    }
    return true;
}
