#pragma once
// The assignment of one button in one profile: the in-memory form of an
// iprofs_button row. Fields are in the order in which pages and dialogs copy
// them. A default-constructed record is the "fresh" record: all zero, texts
// empty.
#include <QString>

enum class FunctionKind : int {
    Default = 0,
    Key = 1,
    Mouse = 2,
    Dpi = 3,
    Macro = 4,
    Profile = 5,
    Launch = 6,
    Media = 7,
    Shortcut = 8,
    Disabled = 9,
};

struct ButtonAssignment {
    int IDs = 0;
    int pID = 0;
    int keyID = 0;
    QString keyName;
    int iButton = 0;
    int iClick = 0;
    int byFun = 0;
    int byVKey = 0;
    int byID = 0;
    QString byString;
    int iMode = 0;
    int iCount = 0;
    int bDelay = 0;
    int iDelay = 0;

    bool operator==(const ButtonAssignment&) const = default;
};
