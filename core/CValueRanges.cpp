#include "CValueRanges.h"

#include "FunctionCodes.h"

#include <algorithm>

namespace {

// Empty when value lies in range, else "<field> <value> outside <min>..<max>".
QString Outside(const char* field, int value, ValueRange range) {
    if (range.Contains(value)) {
        return {};
    }
    return QStringLiteral("%1 %2 outside %3..%4")
        .arg(QLatin1String(field))
        .arg(value)
        .arg(range.min)
        .arg(range.max);
}

// The first non-empty fault of the list.
QString First(std::initializer_list<QString> faults) {
    for (const QString& f : faults) {
        if (!f.isEmpty()) {
            return f;
        }
    }
    return {};
}

// The largest item index of any list kind: what a record of the Default kind
// may keep from the function it had before.
constexpr int MaxItem() {
    size_t n = 0;
    for (const FunctionKind kind : {FunctionKind::Mouse, FunctionKind::Dpi, FunctionKind::Profile,
                                    FunctionKind::Media, FunctionKind::Shortcut}) {
        n = std::max(n, FunctionCodes::ItemCodes(kind).size());
    }
    return static_cast<int>(n) - 1;
}

} // namespace

QString CValueRanges::PerformanceFault(const PerformanceRow& row) {
    QString fault = First({
        Outside("i5Cnt", row.i5Cnt, kDpiLevelCount),
        Outside("iDPI", row.iDPI, kDpiLevelIndex),
        Outside("iDPI1", row.iDPIx[0], kDpiLevel),
        Outside("iDPI2", row.iDPIx[1], kDpiLevel),
        Outside("iDPI3", row.iDPIx[2], kDpiLevel),
        Outside("iDPI4", row.iDPIx[3], kDpiLevel),
        Outside("iDPI5", row.iDPIx[4], kDpiLevel),
        Outside("iRat", row.iRat, kReportRate),
        Outside("iAcc", row.iAcc, kAcceleration),
    });
    if (fault.isEmpty() && row.iDPI >= row.i5Cnt) {
        // The DPI dialog only makes one of the levels in use current.
        fault = QStringLiteral("iDPI %1 not below i5Cnt %2").arg(row.iDPI).arg(row.i5Cnt);
    }
    return fault;
}

QString CValueRanges::LightingFault(const PerformanceRow& row) {
    const int word = row.iBrDrSp;
    if ((static_cast<unsigned>(word) >> 24) != 0) {
        return QStringLiteral("iBrDrSp 0x%1 has bits above 23")
            .arg(static_cast<unsigned>(word), 0, 16);
    }
    return First({
        Outside("iBrDrSp effect", LightingEffect(word), kLightingEffect),
        Outside("iBrDrSp option A", LightingOptionA(word), kLightingOptionA),
        Outside("iBrDrSp option B", LightingOptionB(word), kLightingOptionB),
        Outside("iCr1", row.iCr[0], kColour),
        Outside("iCr2", row.iCr[1], kColour),
        Outside("iCr3", row.iCr[2], kColour),
        Outside("iCr4", row.iCr[3], kColour),
        Outside("iCr5", row.iCr[4], kColour),
        Outside("iCr6", row.iCr[5], kColour),
        Outside("iCr7", row.iCr[6], kColour),
    });
}

QString CValueRanges::RowFault(const PerformanceRow& row) {
    return First({PerformanceFault(row), LightingFault(row)});
}

QString CValueRanges::ButtonFault(const ButtonAssignment& r) {
    QString fault = First({
        Outside("keyID", r.keyID, kKeyId),
        Outside("iButton", r.iButton, kFunctionKind),
        // Fields a record may carry from an earlier function of any kind.
        Outside("byVKey", r.byVKey, kMacroNumber),
        Outside("byID", r.byID, kMacroNumber),
        Outside("iMode", r.iMode, kPlayMode),
        Outside("iCount", r.iCount, kCount),
        Outside("bDelay", r.bDelay, kDelayFlag),
        Outside("iDelay", r.iDelay, kDelayMs),
    });
    if (!fault.isEmpty()) {
        return fault;
    }
    const auto kind = static_cast<FunctionKind>(r.iButton);
    if (kind == FunctionKind::Default) {
        // Stored only when the key has no factory row: the previous function
        // stays, with its item and code.
        return First({
            Outside("iClick", r.iClick, ValueRange{0, MaxItem()}),
            FunctionCodes::IsKnownCode(r.byFun)
                ? QString()
                : QStringLiteral("byFun %1 is no function code").arg(r.byFun),
        });
    }
    const std::optional<int> code = FunctionCodes::CodeOf(kind, r.iClick);
    if (!code) {
        return QStringLiteral("iClick %1 is no item of kind %2").arg(r.iClick).arg(r.iButton);
    }
    if (*code != r.byFun) {
        return QStringLiteral("byFun %1 is not the code %2 of kind %3 item %4")
            .arg(r.byFun)
            .arg(*code)
            .arg(r.iButton)
            .arg(r.iClick);
    }
    switch (kind) {
    case FunctionKind::Key:
        return First(
            {Outside("byVKey", r.byVKey, kVirtualKey), Outside("byID", r.byID, kDeviceKey)});
    case FunctionKind::Macro:
        return Outside("iCount", r.iCount, kRepeatCount);
    default:
        return {};
    }
}
