/*
 * Holds the four state images of a skin page as pieces cut to registered rectangles, reading each
 * state's file only when a piece of it is first asked for. The constructor only stores paths;
 * AddPiece appends a rectangle whose index is the piece number shared by all states. Piece either
 * cuts from an image handed over by SetImage, one piece at a time, or decodes the whole file
 * through the loader, cuts every piece at once and lets the full image go.
 */
#include "CSkinStateImages.h"

#include "LoadPictureFile.h"

#include <utility>

namespace {

// The default loader; an unreadable file leaves the image null, and no size is asked for.
QImage LoadFile(const QString& path) {
    QImage image;
    LoadPictureFile(path, &image, nullptr);
    return image;
}

bool ValidState(int state) {
    return state >= 0 && state < CSkinStateImages::kStates;
}

} // namespace

CSkinStateImages::CSkinStateImages(const std::array<QString, kStates>& paths, Loader loader)
    : m_loader(loader ? std::move(loader) : Loader(LoadFile)) {
    for (int i = 0; i < kStates; ++i) {
        m_states[i].path = paths[i];
    }
}

void CSkinStateImages::SetImage(int state, const QImage& image) {
    if (!ValidState(state)) {
        return;
    }
    // Dropping the pieces makes later Piece calls cut them again from the new image.
    StateData& s = m_states[state];
    s.whole = image;
    s.pieces.clear();
    s.decoded = true;
}

int CSkinStateImages::AddPiece(const QRect& rect) {
    m_rects.push_back(rect);
    return static_cast<int>(m_rects.size()) - 1;
}

// A null image still marks the state decoded, with one null piece per rectangle, so a missing file
// is not read again.
void CSkinStateImages::Decode(int state) {
    StateData& s = m_states[state];
    const QImage whole = m_loader(s.path);
    ++s.decodes;
    s.decoded = true;
    s.pieces.clear();
    s.pieces.reserve(m_rects.size());
    for (const QRect& r : m_rects) {
        s.pieces.push_back(whole.isNull() ? QImage() : whole.copy(r));
    }
}

QImage CSkinStateImages::Piece(int state, int piece) {
    if (!ValidState(state) || piece < 0 || piece >= static_cast<int>(m_rects.size())) {
        return {};
    }
    StateData& s = m_states[state];
    if (!s.whole.isNull()) {
        // A handed-over image: each piece is cut when first shown.
        if (s.pieces.size() < m_rects.size()) {
            s.pieces.resize(m_rects.size());
        }
        if (s.pieces[piece].isNull()) {
            s.pieces[piece] = s.whole.copy(m_rects[piece]);
        }
        return s.pieces[piece];
    }
    // Reads again only if never decoded, or if a piece was added after decoding and a path exists.
    // Example: decoded with 2 rectangles, then AddPiece returns 2; Piece(state, 2) sees size 2 and
    // reads the file a second time.
    if (!s.decoded || (piece >= static_cast<int>(s.pieces.size()) && !s.path.isEmpty())) {
        Decode(state);
    }
    return piece < static_cast<int>(s.pieces.size()) ? s.pieces[piece] : QImage();
}

bool CSkinStateImages::IsDecoded(int state) const {
    return ValidState(state) && m_states[state].decoded;
}

int CSkinStateImages::Decodes(int state) const {
    return ValidState(state) ? m_states[state].decodes : 0;
}
