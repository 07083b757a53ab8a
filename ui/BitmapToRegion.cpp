#include "BitmapToRegion.h"

#include <cstdlib>
#include <vector>

namespace {

bool IsTransparent(QRgb pixel, QRgb key, int tolerance) {
    return std::abs(qRed(pixel) - qRed(key)) <= tolerance &&
           std::abs(qGreen(pixel) - qGreen(key)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(key)) <= tolerance;
}

// Opaque runs [x0, x1) of one row of a 32-bit RGB image.
std::vector<std::pair<int, int>> RowRuns(const QImage& image, int y, QRgb key, int tolerance) {
    std::vector<std::pair<int, int>> runs;
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const int w = image.width();
    int x = 0;
    while (x < w) {
        while (x < w && IsTransparent(line[x], key, tolerance)) {
            ++x;
        }
        const int start = x;
        while (x < w && !IsTransparent(line[x], key, tolerance)) {
            ++x;
        }
        if (x > start) {
            runs.emplace_back(start, x);
        }
    }
    return runs;
}

// Opaque runs of one row of a palette image (one bit or eight bits a
// pixel), read straight from its indices: a stored mask is never widened.
std::vector<std::pair<int, int>> IndexedRowRuns(const QImage& image, int y,
                                                const std::vector<bool>& clear) {
    std::vector<std::pair<int, int>> runs;
    const uchar* line = image.constScanLine(y);
    const QImage::Format format = image.format();
    auto index = [&](int x) -> int {
        switch (format) {
        case QImage::Format_Mono:
            return (line[x >> 3] >> (7 - (x & 7))) & 1;
        case QImage::Format_MonoLSB:
            return (line[x >> 3] >> (x & 7)) & 1;
        default:
            return line[x];
        }
    };
    auto isClear = [&](int x) {
        const auto i = static_cast<size_t>(index(x));
        // An index beyond the palette has no colour: it counts as opaque.
        return i < clear.size() && clear[i];
    };
    const int w = image.width();
    int x = 0;
    while (x < w) {
        while (x < w && isClear(x)) {
            ++x;
        }
        const int start = x;
        while (x < w && !isClear(x)) {
            ++x;
        }
        if (x > start) {
            runs.emplace_back(start, x);
        }
    }
    return runs;
}

} // namespace

QRegion BitmapToRegion(const QImage& source, QRgb transparent, int tolerance) {
    if (source.isNull()) {
        return {};
    }
    // Images in other formats (a one-bit mask) are widened to 32-bit RGB a
    // chunk of rows at a time, never as a whole.
    constexpr int kChunk = 32;
    const bool direct = source.format() == QImage::Format_RGB32;
    // Palette images (how masks are stored) are read through their palette.
    const bool indexed = source.format() == QImage::Format_Mono ||
                         source.format() == QImage::Format_MonoLSB ||
                         source.format() == QImage::Format_Indexed8;
    std::vector<bool> clear;
    if (indexed) {
        for (const QRgb c : source.colorTable()) {
            clear.push_back(IsTransparent(c, transparent, tolerance));
        }
    }
    QImage chunk;
    int chunkTop = -kChunk;
    auto rowRuns = [&](int y) {
        if (direct) {
            return RowRuns(source, y, transparent, tolerance);
        }
        if (indexed) {
            return IndexedRowRuns(source, y, clear);
        }
        if (y >= chunkTop + kChunk) {
            chunkTop = y;
            chunk = source.copy(0, y, source.width(), qMin(kChunk, source.height() - y))
                        .convertToFormat(QImage::Format_RGB32);
        }
        return RowRuns(chunk, y - chunkTop, transparent, tolerance);
    };
    // Rows with the same runs as the row above extend the rectangles of that
    // band instead of adding new ones, so a typical skin mask (large opaque
    // areas, rounded corners) yields a few hundred rectangles at most. The
    // rectangles come out in y-x band order, which QRegion::setRects expects.
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> bandRuns;
    int bandTop = 0;
    auto flush = [&](int bandBottom) {
        for (const auto& [x0, x1] : bandRuns) {
            rects.emplace_back(QPoint(x0, bandTop), QPoint(x1 - 1, bandBottom - 1));
        }
    };
    for (int y = 0; y < source.height(); ++y) {
        auto runs = rowRuns(y);
        if (runs != bandRuns) {
            flush(y);
            bandRuns = std::move(runs);
            bandTop = y;
        }
    }
    flush(source.height());
    if (rects.empty()) {
        return {};
    }
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}
