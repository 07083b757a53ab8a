#pragma once
// Every skin file the program ships and the keys each window reads from it,
// with their roles. Pages start from their entry here (and may adjust details
// such as colours or the drawing of a label before building), so the pages,
// the skin validation test and the render tool agree on what each file holds.
#include "SkinLayout.h"

#include <vector>

class CSkinCatalog {
public:
    static const std::vector<SkinLayout>& All();
    // A copy of the layout of one skin file (case-insensitive name); an empty
    // layout (no file name) when the catalogue has none.
    static SkinLayout Find(const QString& file);
    // The language string ids that the catalogue's labels and captions use.
    static std::vector<int> TextIds();
};
