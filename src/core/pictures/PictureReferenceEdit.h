#pragma once
#include <optional>
#include <string>

#include "core/sections/SectionTypes.h"

// Edit/Insert Bitmap: putting a picture reference "{~" path ":;" scale "~}"
// in front of a question text, or changing the one there. Texts and paths
// are file bytes (Windows-1252). The path is kept as the file system spells
// it: on this platform an upper-case copy names another file.

// Only questions take pictures: not Matching items, answers or choices.
bool QuestionTakesPicture(SectionType type);

// What the two dialogs start from: the old reference's path and scale, or
// none and "100".
struct PictureEditStart {
    std::string strPath;
    std::string strScale;
};
PictureEditStart BeginPictureEdit(const std::string& text);

// The text that follows the reference being replaced: the rest after a
// well-formed reference; after a broken one what follows its first "~}",
// or without one all but the first character; the whole text otherwise.
std::string TextAfterReference(const std::string& text);

// The Scale Factor dialog's rule: no "." and a whole number from 25 to
// 1000 read the C library's way, so "50%" is 50. The text is kept as typed.
bool IsAcceptableScale(const std::string& scale);

// The Scale Factor dialog holds at most this many characters.
constexpr int kScaleMaxChars = 4;

extern const char kNoQuestionForBitmap[]; // "You must insert a question to add a BMP file"
extern const char kNotBitmapFile[];       // "You must select a *.bmp file"
extern const char kBadScale[];            // "Enter a integer scale percentage of 25 to 1000"

// The dialogs of Edit/Insert Bitmap: the window's, or a script in tests.
class IPictureEditDialogs {
public:
    virtual ~IPictureEditDialogs() = default;
    // The chosen existing file, starting at `oldPath` ("" for none); nullopt on Cancel.
    virtual std::optional<std::string> ChooseBitmapFile(const std::string& oldPath) = 0;
    // The scale accepted at OK, starting from `oldScale`; nullopt on Cancel.
    virtual std::optional<std::string> AskScale(const std::string& oldScale) = 0;
};

// Edit/Insert Bitmap on the current question's text as the window shows it
// (null when the current row holds no question). Returns the new text, or
// nullopt when nothing changes (Cancel in the file dialog, a message shown).
// A file is taken when its name contains ".bmp" in any letter case.
// Cancel in the Scale Factor dialog keeps the old scale.
std::optional<std::string> EditInsertBitmap(const std::string* text, IPictureEditDialogs& dialogs);
