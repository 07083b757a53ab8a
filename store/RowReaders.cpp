/*
 * Turns a statement's column layout into bindings and record fields: each layout position is both
 * the bind order and the result column index. ReadButtons binds text columns with their catalogue
 * buffer sizes and integers otherwise, then copies each fetched row through Store. ReadPerformance
 * binds only integers and writes each column through the reference Field returns. Both fill pID
 * before the columns, so a layout that names pID overrides the argument.
 */
#include "RowReaders.h"

#include "CQuery.h"
#include "SqlCatalogue.h"

#include <cstddef>

namespace RowReaders {

namespace {

// The buffer size of a text column, 0 for an integer column.
int TextBuffer(ButtonField field) {
    // Only keyName and byString are text; their sizes come from Sql, so keyName gets 50 bytes.
    switch (field) {
    case ButtonField::keyName:
        return Sql::kKeyNameBuffer;
    case ButtonField::byString:
        return Sql::kByStringBuffer;
    default:
        return 0;
    }
}

// Copies the value of the given result column into the field it fills.
void Store(ButtonAssignment& r, ButtonField field, const CQuery& q, int column) {
    using enum ButtonField;
    switch (field) {
    case IDs:
        r.IDs = q.Int(column);
        return;
    case pID:
        r.pID = q.Int(column);
        return;
    case keyID:
        r.keyID = q.Int(column);
        return;
    case keyName:
        r.keyName = q.Text(column);
        return;
    case iButton:
        r.iButton = q.Int(column);
        return;
    case iClick:
        r.iClick = q.Int(column);
        return;
    case byFun:
        r.byFun = q.Int(column);
        return;
    case byVKey:
        r.byVKey = q.Int(column);
        return;
    case byID:
        r.byID = q.Int(column);
        return;
    case byString:
        r.byString = q.Text(column);
        return;
    case iMode:
        r.iMode = q.Int(column);
        return;
    case iCount:
        r.iCount = q.Int(column);
        return;
    case bDelay:
        r.bDelay = q.Int(column);
        return;
    case iDelay:
        r.iDelay = q.Int(column);
        return;
    }
}

// The integer a performance column fills.
int& Field(PerformanceRow& r, PerformanceField field) {
    using enum PerformanceField;
    // The offset within a run of consecutive enumerators: iDPI3 minus iDPI1 is 2, so it maps to
    // iDPIx[2], and iCr4 maps to iCr[3].
    const auto from = [field](PerformanceField first) {
        return static_cast<size_t>(field) - static_cast<size_t>(first);
    };
    switch (field) {
    case IDs:
        return r.IDs;
    case pID:
        return r.pID;
    case iDPI:
        return r.iDPI;
    case iDPI1:
    case iDPI2:
    case iDPI3:
    case iDPI4:
    case iDPI5:
        return r.iDPIx[from(iDPI1)];
    case i5Cnt:
        return r.i5Cnt;
    case iRat:
        return r.iRat;
    case iAcc:
        return r.iAcc;
    case iBrDrSp:
        return r.iBrDrSp;
    case iCr1:
    case iCr2:
    case iCr3:
    case iCr4:
    case iCr5:
    case iCr6:
    case iCr7:
        return r.iCr[from(iCr1)];
    }
    return r.IDs; // not reached: the switch names every field
}

} // namespace

std::vector<ButtonAssignment> ReadButtons(CDatabase& db, const QByteArray& sql,
                                          std::span<const ButtonField> layout, int pid) {
    std::vector<ButtonAssignment> out;
    CQuery q(db, sql);
    for (ButtonField field : layout) {
        // Bound in layout order, so with kPage column 2 (keyName) is bound as text of
        // kKeyNameBuffer and the others as integers.
        const int buffer = TextBuffer(field);
        if (buffer > 0) {
            q.BindText(buffer);
        } else {
            q.BindInt();
        }
    }
    while (q.Fetch()) {
        ButtonAssignment r;
        // Set first, so Store overwrites it only when the layout names pID, as
        // ButtonLayout::kUpload does.
        r.pID = pid;
        for (size_t i = 0; i < layout.size(); ++i) {
            Store(r, layout[i], q, static_cast<int>(i));
        }
        out.push_back(r);
    }
    return out;
}

std::optional<PerformanceRow> ReadPerformance(CDatabase& db, const QByteArray& sql,
                                              std::span<const PerformanceField> layout, int pid) {
    CQuery q(db, sql);
    // PerformanceField has no text fields, so every column is an integer.
    for (size_t i = 0; i < layout.size(); ++i) {
        q.BindInt();
    }
    // Stays empty when the first fetch fails.
    std::optional<PerformanceRow> out;
    while (q.Fetch()) {
        PerformanceRow r;
        r.pID = pid;
        for (size_t i = 0; i < layout.size(); ++i) {
            Field(r, layout[i]) = q.Int(static_cast<int>(i));
        }
        out = r; // with several rows the last one counts, as on the settings pages
    }
    return out;
}

} // namespace RowReaders
