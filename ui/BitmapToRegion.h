#pragma once
// The region of all pixels of an image whose colour is not within
// `tolerance` (per channel) of `transparent`. Returns an empty region when
// the image is null or every pixel is transparent: the caller then keeps its
// window rectangular.
#include <QImage>
#include <QRegion>
#include <QRgb>

QRegion BitmapToRegion(const QImage& image, QRgb transparent, int tolerance);
