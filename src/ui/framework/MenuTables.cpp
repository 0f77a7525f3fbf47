#include "ui/framework/MenuTables.h"

#include "ui/framework/CommandIds.h"

#include <map>
#include <string>

namespace {

namespace P {
constexpr const char* New = "Create a new test";
constexpr const char* Open = "Open an existing test";
constexpr const char* PrintSetup = "Change the printer and printing options";
constexpr const char* PrintBatch = "Print all TEMP99.idx tests in the selected directory";
constexpr const char* Mru = "Open this document";
constexpr const char* Exit = "Quit the application; prompts to save documents";
constexpr const char* StatusBar = "Show or hide the status bar";
constexpr const char* Toolbar = "Show or hide the toolbar";
constexpr const char* LargeButtons = "Increase the size of the tool bar buttons";
constexpr const char* Contents = "List Help topics";
constexpr const char* UsingHelp = "Display instructions about how to use help";
constexpr const char* About = "Display program information, version number and copyright";
constexpr const char* Close = "Close the active section";
constexpr const char* Save = "Save all  the active section";
constexpr const char* Cut = "Cut the selection and put it on the Clipboard";
constexpr const char* Undo = "Undo the last action";
constexpr const char* Redo = "Redo the previously undone action";
} // namespace P

using K = MenuRowKind;
constexpr MenuRow Sep{K::Separator, "", 0, ""};
constexpr MenuRow Recent{K::RecentFiles, "Recent File", Cmd::FileMru1, P::Mru};
constexpr MenuRow Popup(const char* title) { return {K::Popup, title, 0, ""}; }
constexpr MenuRow Item(const char* text, int id, const char* prompt) { return {K::Item, text, id, prompt}; }

// The Window and Help popups close every menu that has them.
const std::vector<MenuRow> kWindowPopup = {
    Popup("&Window"),
    Item("&Cascade", Cmd::WindowCascade, "Arrange windows so they overlap"),
    Item("&Tile", Cmd::WindowTile, "Arrange windows as non-overlapping tiles"),
    Item("&Arrange Icons", Cmd::WindowArrange, "Arrange icons at the bottom of the window"),
};
const std::vector<MenuRow> kHelpPopup = {
    Popup("&Help"),
    Item("&Contents", Cmd::HelpIndex, P::Contents),
    Item("&Using Help", Cmd::HelpUsing, P::UsingHelp),
    Sep,
    Item("&About Quindale", Cmd::AppAbout, P::About),
};

std::vector<MenuRow> Join(std::initializer_list<std::vector<MenuRow>> parts)
{
    std::vector<MenuRow> rows;
    for (const auto& part : parts) rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

const std::vector<MenuRow> kMainMenu = Join({{
    Popup("&File"),
    Item("&New\tCtrl+N", Cmd::FileNew, P::New),
    Item("&Open...\tCtrl+O", Cmd::FileOpen, P::Open),
    Sep,
    Item("P&rinter Setup...", Cmd::FilePrintSetup, P::PrintSetup),
    Item("&Print Batch ", Cmd::PrintBatch, P::PrintBatch),
    Sep, Recent, Sep,
    Item("E&xit", Cmd::AppExit, P::Exit),
    Popup("&View"),
    Item("&Status Bar", Cmd::ViewStatusBar, P::StatusBar),
    Item("&Toolbar", Cmd::ViewToolbar, P::Toolbar),
    Item("&Large Buttons", Cmd::LargeButtons, P::LargeButtons),
}, kHelpPopup});

const std::vector<MenuRow> kIndexMenu = Join({{
    Popup("&File"),
    Item("&New\tCtrl+N", Cmd::FileNew, P::New),
    Item("&Open...\tCtrl+O", Cmd::FileOpen, P::Open),
    Item("&Close", Cmd::FileClose, P::Close),
    Item("&Save\tCtrl+S", Cmd::FileSave, P::Save),
    Item("Save &As...", Cmd::FileSaveAs, "Save the active document with a new name"),
    Item("Export &Test...", Cmd::ExportTest, "Write the test as Moodle XML, GIFT or a QTI package for a learning platform"),
    Item("&Import Questions...", Cmd::ImportQuestions,
         "Add questions from a Moodle XML, GIFT or Aiken file to the test as new sections"),
    Sep,
    Item("&Print...\tCtrl+P", Cmd::FilePrint, "Print the active test"),
    Item("Print Pre&view", Cmd::FilePrintPreview, "Display test output on screen "),
    Item("Print Ans&wer Sheets...", Cmd::PrintAnswerSheets, "Print bubble answer sheets for the active test"),
    Item("&Grade Scanned Sheets...", Cmd::GradeScannedSheets,
         "Grade the scanned answer sheets of the active test, review unclear marks, export scores"),
    Item("&Batch Tests", Cmd::BatchTests, "Generate a series of tests based on the current test"),
    Item("Print Batc&h", Cmd::PrintBatch, P::PrintBatch),
    Item("Chec&k Test", Cmd::CheckTest, "List what would print wrong: pictures, choices, codes, empty questions"),
    Sep,
    Item("P&rinter Setup", Cmd::FilePrintSetup, P::PrintSetup),
    Item("Page Set&up\tCtrl+U", Cmd::PageSetup, "Update titles, margins, output options and font selection"),
    Sep, Recent, Sep,
    Item("E&xit", Cmd::AppExit, P::Exit),
    Popup("&Edit"),
    Item("&Undo\tCtrl+Z", Cmd::EditUndo, P::Undo),
    Item("&Redo\tCtrl+Y", Cmd::EditRedo, P::Redo),
    Sep,
    Item("&Copy Section", Cmd::CopySection, "Copy an entire section from one test index to another"),
    Item("&Paste Section", Cmd::PasteSection, "Add a previously copied section to the current test"),
    Item("&Delete Section", Cmd::DeleteSection, "Delete an entire test section from the current test"),
    Sep,
    Item("&Rearrange", Cmd::Rearrange, "Change the print order of the test sections"),
    Popup("&Add Section"),
    Item("&Essay", Cmd::AddEssay, "Add a new Essay question section to the test"),
    Item("Multiple &Choice", Cmd::AddMultChoice, "Add a new Multiple Choice section to the test"),
    Item("&Matching", Cmd::AddMatching, "Add a new Matching section to the test"),
    Item("&True/False", Cmd::AddTrueFalse, "Add a new True/False section to the test"),
    Item("&Identification", Cmd::AddIdent, "Add a new Identification section to the test"),
    Item("&Group Answer", Cmd::AddGroup, "Add a new Group Answer section to the test"),
    Popup("&View"),
    Item("&Instructions", Cmd::Instructions, "Update instructions for each section type"),
    Item("Section &Title", Cmd::SectionTitle, "Update the title for the highlighted section"),
    Sep,
    Item("&Section", Cmd::ViewSection, "Display the currently selected section"),
    Sep,
    Item("Status &Bar", Cmd::ViewStatusBar, P::StatusBar),
    Item("T&oolbar", Cmd::ViewToolbar, P::Toolbar),
    Item("&Large Buttons", Cmd::IdxLargeButtons, P::LargeButtons),
}, kWindowPopup, kHelpPopup});

const std::vector<MenuRow> kSectionMenu = Join({{
    Popup("&File"),
    Item("&Close", Cmd::FileClose, P::Close),
    Item("&Save\tCtrl+S", Cmd::FileSave, P::Save),
    Sep,
    Item("&Get Questions\tCtrl+G", Cmd::GetQuestions, "Copy questions from another test to the current section"),
    Item("&Import Questions...", Cmd::ImportQuestions,
         "Add questions from a Moodle XML, GIFT or Aiken file to the end of this section"),
    Sep,
    Item("&Print...\tCtrl+P", Cmd::FilePrint, "Print the test of this section"),
    Item("Print Pre&view", Cmd::FilePrintPreview, "Display the test of this section on screen"),
    Sep,
    Item("E&xit\tAlt+F4", Cmd::AppExit, P::Exit),
    Popup("&Edit"),
    Item("&Undo\tCtrl+Z", Cmd::EditUndo, P::Undo),
    Item("&Redo\tCtrl+Y", Cmd::EditRedo, P::Redo),
    Sep,
    Item("Cu&t text\tCtrl+X", Cmd::EditCut, P::Cut),
    Item("&Copy text\tCtrl+C", Cmd::EditCopy, P::Cut),
    Item("&Paste text\tCtrl+V", Cmd::EditPaste, "Insert Clipboard contents"),
    Sep,
    Item("&Insert Question\tCtrl+I", Cmd::InsertQuestion, "Insert a new question below the current question"),
    Item("Insert &Group Answer", Cmd::InsertGroupAnswer, "Insert a new answer group below the current question"),
    Item("&Delete Question\tCtrl+D", Cmd::DeleteQuestion, "Delete the current question"),
    Item("&Edit/Insert Bitmap", Cmd::EditBitmap,
         "Insert a BMP file into the current question or edit an existing BMP file reference"),
    Sep,
    Item("&Find\tAlt+F3", Cmd::EditFind, "Find the specified text"),
    Item("C&heck Spelling\tF7", Cmd::CheckSpelling, ""),
    Popup("&Rearrange"),
    Item("&Move\tCtrl+M", Cmd::Move, "Move a question to a different position in the section"),
    Item("&Scramble", Cmd::Scramble, "Randomly reorder the questions "),
    Popup("&Character"),
    Item("&Bold\tCtrl+Shift+B", Cmd::Bold, "Inserts a code to print the highlighted text in bold face type"),
    Item("&Italic\tCtrl+Shift+I", Cmd::Italic, "Inserts a code to print the highlighted text in italic type"),
    Item("&Underline\tCtrl+Shift+U", Cmd::Underline, "Inserts a code to print the highlighted text in underline type"),
    Sep,
    Item("&Subscript\tCtrl+Shift+S", Cmd::Subscript, "Inserts a code to print the highlighted text in subscript mode"),
    Item("Su&perscript\tCtrl+Shift+P", Cmd::Superscript,
         "Inserts a code to print the highlighted text in superscript mode"),
    Sep,
    Item("&New Line", Cmd::NewLine, "Inserts a line break code at the insertion point."),
    Popup("&View"),
    Item("&Answers\tCtrl+A", Cmd::ViewAnswers, "Toggle Answer view on or off"),
    Item("&Group Choices\tCtrl+R", Cmd::ViewGroupChoices, "Toggle group choice view on or off"),
    Item("&Bitmap\tCtrl+B", Cmd::ViewBitmap, "Open Paint Brush to view a BMP file"),
    Item("&Question List", Cmd::ViewQuestionList, "Show or hide the list of the section's questions"),
    Item("Print &Preview Pane", Cmd::ViewPreviewPane, "Show or hide the focused question as it will print"),
    Sep,
    Item("&Toolbar", Cmd::ViewToolbar, P::Toolbar),
    Item("S&tatus Bar", Cmd::ViewStatusBar, P::StatusBar),
}, kWindowPopup, kHelpPopup});

// The answer dialogs' menu: four commands on the bar itself, then a popup.
const std::vector<MenuRow> kAnswerMenu = {
    Item("C&lose", Cmd::ViewAnswers, "Toggle Answer view on or off"),
    Item("C&ut", Cmd::AnswerCut, "Cut selected text from the answer dialog to clipboard"),
    Item("&Copy", Cmd::AnswerCopy, "Copy selected text from the answer dialog to clipboard"),
    Item("&Paste", Cmd::AnswerPaste, "Paste text from clipboard to answer dialog"),
    Popup("C&haracter"),
    Item("&Bold", Cmd::AnswerBold, "Inserts a code to print the highlighted text in bold face type"),
    Item("&Italic", Cmd::AnswerItalic, "Inserts a code to print the highlighted text in italic type"),
    Item("&Underline", Cmd::AnswerUnderline, "Inserts a code to print the highlighted text in underline type"),
    Sep,
    Item("&Subscript", Cmd::AnswerSubscript, "Inserts a code to print the highlighted text in subscript mode"),
    Item("Su&perscript", Cmd::AnswerSuperscript, "Inserts a code to print the highlighted text in superscript mode"),
};

const std::vector<AccelRow> kAccels = {
    {"Ctrl+A", Cmd::ViewAnswers},      {"Ctrl+B", Cmd::ViewBitmap},       {"Ctrl+Shift+B", Cmd::Bold},
    {"Ctrl+C", Cmd::EditCopy},         {"Ctrl+D", Cmd::DeleteQuestion},   {"Ctrl+G", Cmd::GetQuestions},
    {"Ctrl+I", Cmd::InsertQuestion},   {"Ctrl+Shift+I", Cmd::Italic},     {"Ctrl+M", Cmd::Move},
    {"Ctrl+N", Cmd::FileNew},          {"Ctrl+O", Cmd::FileOpen},         {"Ctrl+P", Cmd::FilePrint},
    {"Ctrl+Shift+P", Cmd::Superscript}, {"Ctrl+R", Cmd::ViewGroupChoices}, {"Ctrl+S", Cmd::FileSave},
    {"Ctrl+Shift+S", Cmd::Subscript},  {"Ctrl+U", Cmd::PageSetup},        {"Ctrl+Shift+U", Cmd::Underline},
    {"Ctrl+V", Cmd::EditPaste},        {"Ctrl+X", Cmd::EditCut},          {"F1", Cmd::Help},
    {"Ctrl+F", Cmd::EditFind},
    {"Shift+F1", Cmd::ContextHelp},    {"Alt+F3", Cmd::EditFind},         {"F6", Cmd::NextPane},
    {"Shift+F6", Cmd::PrevPane},       {"F7", Cmd::CheckSpelling},        {"PgDown", Cmd::NextQuestion},
    {"PgUp", Cmd::PrevQuestion},
    {"Ctrl+Z", Cmd::EditUndo},         {"Ctrl+Y", Cmd::EditRedo},         {"Ctrl+Shift+Z", Cmd::EditRedo},
};

const std::vector<int> kToolbar = {
    Cmd::FileNew, Cmd::FileOpen, Cmd::FileSave, 0, Cmd::EditCut, Cmd::EditCopy, Cmd::EditPaste, 0,
    Cmd::InsertQuestion, Cmd::DeleteQuestion, 0, Cmd::ViewAnswers, Cmd::EditFind, 0, Cmd::Bold, Cmd::Italic,
    Cmd::Underline, 0, Cmd::FilePrint, Cmd::FilePrintPreview, 0, Cmd::PageSetup, Cmd::CheckSpelling, 0,
    Cmd::HelpIndex,
};

const MenuRow* FindRow(int id)
{
    for (MenuKind kind : {MenuKind::Main, MenuKind::Index, MenuKind::Section, MenuKind::Answers})
        for (const MenuRow& row : MenuTable(kind))
            if (row.kind == K::Item && row.id == id) return &row;
    return nullptr;
}

} // namespace

const std::vector<MenuRow>& MenuTable(MenuKind kind)
{
    switch (kind) {
    case MenuKind::Index: return kIndexMenu;
    case MenuKind::Section: return kSectionMenu;
    case MenuKind::Answers: return kAnswerMenu;
    case MenuKind::Main: break;
    }
    return kMainMenu;
}

const std::vector<AccelRow>& AccelTable() { return kAccels; }
const std::vector<int>& ToolbarSlots() { return kToolbar; }

const char* PromptFor(int id)
{
    const MenuRow* row = FindRow(id);
    return row ? row->prompt : "";
}

const char* MenuTextFor(int id)
{
    static std::map<int, std::string> cache;
    auto it = cache.find(id);
    if (it == cache.end()) {
        const MenuRow* row = FindRow(id);
        std::string text = row ? row->text : "";
        text = text.substr(0, text.find('\t'));
        std::string plain;
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] != '&' || (i + 1 < text.size() && text[i + 1] == '&')) plain += text[i];
        while (!plain.empty() && (plain.back() == '.' || plain.back() == ' ')) plain.pop_back();
        it = cache.emplace(id, plain).first;
    }
    return it->second.c_str();
}
