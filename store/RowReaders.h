#pragma once
// The readers of iprofs_button and iprofs_dpi rows, one per row kind, shared
// by the profile pages' store and the upload source. A statement's column
// layout lists, in select order, the record field each result column fills.
//
// Every column of the layout is bound before the first fetch, integers as
// signed 32-bit values and texts into buffers of their column's size. Reading
// stops at the first row that does not fetch cleanly. Fields the layout does
// not name keep their default, except pID, which starts as the pid passed in.
#include "ButtonAssignment.h"
#include "PerformanceRow.h"

#include <QByteArray>

#include <optional>
#include <span>
#include <vector>

class CDatabase;

namespace RowReaders {

// The fields of a ButtonAssignment, in record order.
enum class ButtonField {
    IDs,
    pID,
    keyID,
    keyName,
    iButton,
    iClick,
    byFun,
    byVKey,
    byID,
    byString,
    iMode,
    iCount,
    bDelay,
    iDelay,
};

// The fields of a PerformanceRow, in record order, one per level and colour.
enum class PerformanceField {
    IDs,
    pID,
    iDPI,
    iDPI1,
    iDPI2,
    iDPI3,
    iDPI4,
    iDPI5,
    i5Cnt,
    iRat,
    iAcc,
    iBrDrSp,
    iCr1,
    iCr2,
    iCr3,
    iCr4,
    iCr5,
    iCr6,
    iCr7,
};

// Every row of the statement, in the order fetched.
std::vector<ButtonAssignment> ReadButtons(CDatabase& db, const QByteArray& sql,
                                          std::span<const ButtonField> layout, int pid);
// The last row of the statement; nothing when no row fetched cleanly.
std::optional<PerformanceRow> ReadPerformance(CDatabase& db, const QByteArray& sql,
                                              std::span<const PerformanceField> layout, int pid);

// ---- Column layouts of the catalogue's selects ------------------------------
namespace ButtonLayout {
using enum ButtonField;
// kSelectMainButtons, kSelectMainButtonsDefault, kSelectSideButtons and
// kSelectDefaultButtonByKey.
inline constexpr ButtonField kPage[] = {IDs,  keyID,    keyName, iButton, iClick, byFun, byVKey,
                                        byID, byString, iMode,   iCount,  bDelay, iDelay};
// kSelectMainRestore and kSelectSideRestore.
inline constexpr ButtonField kRestore[] = {keyID, keyName,  iButton, iClick, byFun,  byVKey,
                                           byID,  byString, iMode,   iCount, bDelay, iDelay};
// kSelectUploadButtons.
inline constexpr ButtonField kUpload[] = {IDs,  pID,   keyID,  iButton, iClick, byFun,   byVKey,
                                          byID, iMode, iCount, bDelay,  iDelay, keyName, byString};
} // namespace ButtonLayout

namespace PerformanceLayout {
using enum PerformanceField;
// kSelectPerformance.
inline constexpr PerformanceField kPerformance[] = {IDs,   iDPI,  iDPI1, iDPI2, iDPI3,
                                                    iDPI4, iDPI5, i5Cnt, iRat,  iAcc};
// kSelectPerformanceDefault.
inline constexpr PerformanceField kFactoryPerformance[] = {iDPI,  iDPI1, iDPI2, iDPI3, iDPI4,
                                                           iDPI5, i5Cnt, iRat,  iAcc};
// kSelectLighting.
inline constexpr PerformanceField kLighting[] = {IDs,  iBrDrSp, iCr1, iCr2, iCr3,
                                                 iCr4, iCr5,    iCr6, iCr7};
// kSelectLightingDefault.
inline constexpr PerformanceField kFactoryLighting[] = {iBrDrSp, iCr1, iCr2, iCr3,
                                                        iCr4,    iCr5, iCr6, iCr7};
// kSelectUploadDpi: the whole row.
inline constexpr PerformanceField kUpload[] = {IDs,   pID,   iDPI, iDPI1, iDPI2,   iDPI3, iDPI4,
                                               iDPI5, i5Cnt, iRat, iAcc,  iBrDrSp, iCr1,  iCr2,
                                               iCr3,  iCr4,  iCr5, iCr6,  iCr7};
} // namespace PerformanceLayout

} // namespace RowReaders
