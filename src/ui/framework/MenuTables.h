#pragma once
#include <vector>

#include "uikit/AppTitle.h"

// The menus, accelerators and toolbar of the program as data. Every window
// builds its widgets from these tables; nothing else lists menu items.

enum class MenuRowKind { Popup, Item, Separator, RecentFiles };

struct MenuRow {
    MenuRowKind kind;
    const char* text;   // "&" marks the mnemonic, "\t" starts the shortcut text
    int id;
    const char* prompt; // status-bar prompt; "" for none
};

// Main, Index and Section are menu bars of the main window; Answers is
// the menu of the answer dialogs.
enum class MenuKind { Main = 2, Index = 3, Section = 4, Answers = 1016 };

// Rows of one menu bar: a Popup row starts a popup; the rows after it
// belong to it until the next Popup row. Items before the first Popup row
// stand on the bar itself.
const std::vector<MenuRow>& MenuTable(MenuKind kind);

struct AccelRow {
    const char* key; // QKeySequence text
    int id;
};
const std::vector<AccelRow>& AccelTable();

// The 25 toolbar slots; 0 is a separator. Button images follow the order
// of the non-zero slots.
const std::vector<int>& ToolbarSlots();

// The status prompt of a command id, taken from the menu tables; "" when
// none of them carries one.
const char* PromptFor(int id);
// The menu text of a command id without mnemonic and shortcut, for tooltips.
const char* MenuTextFor(int id);

// Shown in the message pane when nothing is highlighted.
constexpr const char* kIdlePrompt = "For Help, press F1";
