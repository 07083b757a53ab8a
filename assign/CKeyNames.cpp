/*
 * Turns a virtual-key code into display text, checking in order: the three mouse buttons through
 * the language's strings, digit and letter codes as their character, the computed keypad and
 * function-key ranges, then the fixed table. A code found nowhere gives the empty string.
 */
#include "CKeyNames.h"

#include "CLanguage.h"

#include <array>
#include <utility>

namespace {
// Fixed names; the digit, letter, keypad-digit and function-key ranges are
// computed below.
constexpr std::pair<int, const char*> kNames[] = {
    {0, "NULL"},      {3, "CANCEL"},        {5, "XBUTTON1"},      {6, "XBUTTON2"},
    {8, "BackSpace"}, {9, "Tab"},           {13, "Enter"},        {16, " Shift "},
    {17, " Ctrl "},   {18, " Alt "},        {19, "Pause"},        {20, "CapsLock"},
    {27, "Esc"},      {32, "Space"},        {33, "Page UP"},      {34, "Page Down"},
    {35, "End"},      {36, "Home"},         {37, "Left"},         {38, "Up"},
    {39, "Right"},    {40, "Down"},         {41, "Select"},       {43, "Execute"},
    {44, "PrtScrn"},  {45, "Insert"},       {46, "Delete"},       {47, "Help"},
    {91, "L_WIN"},    {92, "R_WIN"},        {93, "APP"},          {106, "Num_*"},
    {107, "Num_+"},   {108, "Num_ "},       {109, "Num_-"},       {110, "Num_."},
    {111, "Num_/"},   {144, "Number Lock"}, {145, "Scroll Lock"}, {160, "L_Shift"},
    {161, "R_Shift"}, {162, "L_Ctrl"},      {163, "R_Ctrl"},      {164, "L_Alt"},
    {165, "R_Alt"},   {186, ";"},           {187, "="},           {188, ","},
    {189, "-"},       {190, "."},           {191, "/"},           {192, "`"},
    {219, "["},       {220, "\\"},          {221, "]"},           {222, "'"},
    {240, "Left"},    {241, "Right"},       {242, "Wheel"},       {243, "Backward"},
    {244, "Forward"}, {247, "Scroll Up"},   {248, "Scroll Down"},
};
// language string ids of the mouse buttons' names
constexpr std::array<std::pair<int, int>, 3> kMouseButtons{{{1, 1005}, {2, 1006}, {4, 1007}}};
} // namespace

QString CKeyNames::Name(int vk, const CLanguage& language) {
    // Mouse buttons come first, so codes 1, 2 and 4 never reach the fixed table.
    for (const auto& [code, id] : kMouseButtons) {
        if (code == vk) {
            return language.String(id);
        }
    }
    // These codes equal the ASCII characters, for example 65 gives "A".
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
        return QString(QChar(vk));
    }
    if (vk >= 96 && vk <= 105) {
        // Codes 96 to 105 give Num_0 to Num_9; for example, 100 gives "Num_4".
        return QStringLiteral("Num_%1").arg(vk - 96);
    }
    if (vk >= 112 && vk <= 123) {
        // Codes 112 to 123 give F1 to F12; for example, 115 minus 111 gives "F4".
        return QStringLiteral("F%1").arg(vk - 111);
    }
    // A linear scan in which the first match wins. Several codes share a text, such as 37 and 240,
    // which both read "Left".
    for (const auto& [code, name] : kNames) {
        if (code == vk) {
            return QString::fromLatin1(name);
        }
    }
    return {};
}
