#pragma once
// The four state images of one skin page (normal, over, down, disable), each
// read from its file when a control first shows that state, and at most once.
//
// Controls register the rectangle they show (AddPiece). When a state's file
// is decoded, the piece under every registered rectangle is cut out and the
// page-sized image is let go: only the pieces stay in memory. The normal
// image is handed over already decoded (the page paints it as its
// background) and is kept whole, shared with the page.
//
// A rectangle reaching outside an image gets zero pixels there, as
// QImage::copy gives them; a state whose file is missing or unreadable has
// null pieces (the control then draws its plain face) and is not read again.
#include <QImage>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class CSkinStateImages {
public:
    enum State { Normal = 0, Over = 1, Down = 2, Disable = 3 };
    static constexpr int kStates = 4;
    // Reads one image file (empty path: no image). The default loader is
    // LoadPictureFile.
    using Loader = std::function<QImage(const QString& path)>;

    explicit CSkinStateImages(const std::array<QString, kStates>& paths, Loader loader = {});

    // Gives a state its image already decoded: its file is then never read.
    void SetImage(int state, const QImage& image);
    // Registers the rectangle of a control; returns its piece number. A
    // piece added after a state was decoded makes that state's file be read
    // again when the piece is first shown in it.
    int AddPiece(const QRect& rect);
    // The image of a piece in a state; reads the state's file on first use.
    QImage Piece(int state, int piece);

    bool IsDecoded(int state) const;
    // How many times a state's file was read.
    int Decodes(int state) const;

private:
    struct StateData {
        QString path;
        bool decoded = false;
        int decodes = 0;
        QImage whole;               // kept only for an image handed over
        std::vector<QImage> pieces; // by piece number
    };
    void Decode(int state);

    std::array<StateData, kStates> m_states;
    std::vector<QRect> m_rects;
    Loader m_loader;
};
