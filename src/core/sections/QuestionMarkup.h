#pragma once
#include <cstddef>
#include <optional>
#include <string>

// Markers inside question texts (Windows-1252 bytes): formatting codes, the
// picture reference at the start of a question and the answer group marker.
// Editors, Find and the spelling check see them as plain characters; only
// printing and the bitmap support interpret them.

// The five style codes, the end code and the line break.
extern const char kCodeBold[];        // "{!b!}"
extern const char kCodeItalic[];      // "{!i!}"
extern const char kCodeUnderline[];   // "{!u!}"
extern const char kCodeSubscript[];   // "{!s!}"
extern const char kCodeSuperscript[]; // "{!p!}"
extern const char kCodeEnd[];         // "{!e!}"
extern const char kCodeNewLine[];     // "{!n!}"
// Question text of a new answer group header.
extern const char kAnswerGroupMarker[]; // "[~ANSWER~]"

// The longest text a section file line carries back in.
constexpr size_t kMaxTextLength = 1998;

// The text that replaces the selection [selStart, selEnd) of `text` when a
// style command wraps it in `code`. An empty selection gets the warning and
// no replacement.
std::optional<std::string> WrapSelectionInCode(const std::string& text, size_t selStart, size_t selEnd,
                                               const std::string& code);

// What the New Line command inserts at the caret: "{!e!}{!n!}".
std::string LineBreakInsertion();
// The same after the selection check: a non-empty selection gets the
// warning and nothing is inserted.
std::optional<std::string> LineBreakInsertion(size_t selStart, size_t selEnd);

// A text field is one line of the file: each line break (CR LF, LF or a
// lone CR) becomes the line-break code, as the New Line command writes it.
std::string LineBreaksAsCode(const std::string& text);

// Every run of two or more blanks (character 32 only) becomes one blank.
std::string CollapseBlanks(const std::string& text);

// The parts of a picture reference "{~" path ":;" scale "~}" rest.
struct PictureReference {
    std::string strPath;
    std::string strScale;
    std::string strRest;
};

bool HasPictureReference(const std::string& text);
// A text that starts like a reference but cannot be split into one.
bool IsPictureReferenceBroken(const std::string& text);
// False when `text` holds no well-formed reference.
bool ParsePictureReference(const std::string& text, PictureReference& ref);
std::string MakePictureReference(const std::string& path, const std::string& scale);
// `reference` in front of the text proper, replacing any reference there.
std::string ReplacePictureReference(const std::string& text, const std::string& reference);

// The first ten characters are the answer group marker.
bool IsAnswerGroupText(const std::string& text);
