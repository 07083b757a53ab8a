#pragma once
// Loads an image file (any format Qt reads: BMP, PNG, ...) into *image and
// reports its size. Returns false and leaves *image null and *size empty when
// the file is missing or unreadable.
#include <QImage>
#include <QSize>
#include <QString>

bool LoadPictureFile(const QString& path, QImage* image, QSize* size);
