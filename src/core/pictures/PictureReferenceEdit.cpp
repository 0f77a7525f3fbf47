/*
 * Puts a picture reference in front of a question's text, or replaces the one already there. The
 * edit starts from the old path and scale when they parse, asks for a file and then a scale, and
 * joins the new reference to the text left after the old one. It returns no value when there is no
 * question, the choice is cancelled or the result is refused, so the caller keeps its text.
 */
#include "core/pictures/PictureReferenceEdit.h"

#include "core/common/IPrompter.h"
#include "core/common/TextToInt.h"
#include "core/pictures/PictureFiles.h"
#include "core/sections/QuestionMarkup.h"


const char kNoQuestionForBitmap[] = "You must insert a question to add a BMP file";
const char kNotBitmapFile[] = "You must select a *.bmp file";
const char kBadScale[] = "Enter a integer scale percentage of 25 to 1000";

namespace {

const char kDefaultScale[] = "100";
const char kRefEnd[] = "~}";
constexpr long long kMinScale = 25;
constexpr long long kMaxScale = 1000;

} // namespace

bool QuestionTakesPicture(SectionType type)
{
    // The range test relies on the order of the SectionType values.
    return type != kMatching && type >= kEssay && type <= kGroupAnswer;
}

PictureEditStart BeginPictureEdit(const std::string& text)
{
    PictureEditStart start;
    start.strScale = kDefaultScale;
    PictureReference old;
    // A broken reference names nothing worth starting from.
    if (ParsePictureReference(text, old)) {
        start.strPath = old.strPath;
        start.strScale = old.strScale;
    }
    return start;
}

std::string TextAfterReference(const std::string& text)
{
    if (!HasPictureReference(text)) return text;
    PictureReference old;
    if (ParsePictureReference(text, old)) return old.strRest;
    const size_t end = text.find(kRefEnd);
    // A broken reference is cut after its end mark; without one only the first character goes, so
    // the question's words survive.
    return end == std::string::npos ? text.substr(1) : text.substr(end + 2);
}

bool IsAcceptableScale(const std::string& scale)
{
    // Any point is refused, even in "50.0".
    if (scale.find('.') != std::string::npos) return false;
    bool overflow = false;
    const long long value = TextToInt(scale, &overflow);
    return !overflow && value >= kMinScale && value <= kMaxScale;
}

std::optional<std::string> EditInsertBitmap(const std::string* text, IPictureEditDialogs& dialogs)
{
    if (!text) {
        QdMessage(kNoQuestionForBitmap, MsgIcon::Exclamation);
        return std::nullopt;
    }
    const PictureEditStart start = BeginPictureEdit(*text);
    const std::optional<std::string> path = dialogs.ChooseBitmapFile(start.strPath);
    if (!path) return std::nullopt;
    if (!NamesBmpFile(*path)) {
        QdMessage(kNotBitmapFile, MsgIcon::Exclamation);
        return std::nullopt;
    }
    // Cancelling the scale question does not cancel the edit: the starting scale is used.
    const std::string scale = dialogs.AskScale(start.strScale).value_or(start.strScale);
    std::string result = MakePictureReference(*path, scale) + TextAfterReference(*text);
    // The question must still fit one line of the section file.
    if (result.size() > kMaxTextLength) {
        QdMessage("The picture reference makes the question longer than " + std::to_string(kMaxTextLength) +
                      " characters, more than a test file can hold. The question is unchanged.",
                  MsgIcon::Exclamation);
        return std::nullopt;
    }
    return result;
}
