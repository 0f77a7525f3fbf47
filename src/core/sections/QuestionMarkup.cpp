#include "core/sections/QuestionMarkup.h"

#include "core/common/IPrompter.h"

const char kCodeBold[] = "{!b!}";
const char kCodeItalic[] = "{!i!}";
const char kCodeUnderline[] = "{!u!}";
const char kCodeSubscript[] = "{!s!}";
const char kCodeSuperscript[] = "{!p!}";
const char kCodeEnd[] = "{!e!}";
const char kCodeNewLine[] = "{!n!}";
const char kAnswerGroupMarker[] = "[~ANSWER~]";

namespace {

const char kSelectFirst[] = "You must select a text area before using this command";
const char kNoSelection[] = "You must not select a text area.";
const char kRefStart[] = "{~";
const char kRefScale[] = ":;";
const char kRefEnd[] = "~}";

// Positions of ":;" and of the "~}" after it; false when either is missing.
bool FindReferenceMarks(const std::string& text, size_t& scale, size_t& end)
{
    if (!HasPictureReference(text)) return false;
    scale = text.find(kRefScale, 2);
    if (scale == std::string::npos) return false;
    end = text.find(kRefEnd, scale + 2);
    return end != std::string::npos;
}

} // namespace

std::optional<std::string> WrapSelectionInCode(const std::string& text, size_t selStart, size_t selEnd,
                                               const std::string& code)
{
    if (selEnd > text.size()) selEnd = text.size();
    if (selStart >= selEnd) {
        QdMessage(kSelectFirst, MsgIcon::Exclamation);
        return std::nullopt;
    }
    std::string out;
    // Close the word in front so that the style code starts a word of its own.
    if (selStart > 0 && text[selStart - 1] != ' ') out += kCodeEnd;
    out += code;
    out.append(text, selStart, selEnd - selStart);
    out += kCodeEnd;
    return out;
}

std::string LineBreakInsertion()
{
    return std::string(kCodeEnd) + kCodeNewLine;
}

std::string LineBreaksAsCode(const std::string& text)
{
    if (text.find_first_of("\r\n") == std::string::npos) return text;
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n' || text[i] == '\r') out += LineBreakInsertion();
        else out += text[i];
    }
    return out;
}

std::optional<std::string> LineBreakInsertion(size_t selStart, size_t selEnd)
{
    if (selStart != selEnd) {
        QdMessage(kNoSelection, MsgIcon::Exclamation);
        return std::nullopt;
    }
    return LineBreakInsertion();
}

std::string CollapseBlanks(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

bool HasPictureReference(const std::string& text)
{
    return text.compare(0, 2, kRefStart) == 0;
}

bool IsPictureReferenceBroken(const std::string& text)
{
    size_t scale = 0, end = 0;
    return HasPictureReference(text) && !FindReferenceMarks(text, scale, end);
}

bool ParsePictureReference(const std::string& text, PictureReference& ref)
{
    size_t scale = 0, end = 0;
    if (!FindReferenceMarks(text, scale, end)) return false;
    ref.strPath = text.substr(2, scale - 2);
    ref.strScale = text.substr(scale + 2, end - scale - 2);
    ref.strRest = text.substr(end + 2);
    return true;
}

std::string MakePictureReference(const std::string& path, const std::string& scale)
{
    return kRefStart + path + kRefScale + scale + kRefEnd;
}

std::string ReplacePictureReference(const std::string& text, const std::string& reference)
{
    PictureReference old;
    if (ParsePictureReference(text, old)) return reference + old.strRest;
    return reference + text;
}

bool IsAnswerGroupText(const std::string& text)
{
    return text.compare(0, 10, kAnswerGroupMarker) == 0;
}
