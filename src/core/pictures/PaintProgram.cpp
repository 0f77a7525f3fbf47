#include "core/pictures/PaintProgram.h"

#include "core/common/Cp1252.h"
#include "core/common/IPrompter.h"
#include "core/pictures/PictureFiles.h"
#include "core/sections/QuestionMarkup.h"

const char kPaintProgramSection[] = "Options";
const char kPaintProgramKey[] = "PaintProgram";
const char kNoBitmapInQuestion[] = "The current question does not contain a bitmap";
const char kPaintProgramFailed[] = "Error calling Paint Brush";

namespace {

// Picture editors a desktop is likely to have, best first.
const char* const kPaintPrograms[] = {"kolourpaint", "pinta", "gimp"};
// The desktop's own choice for the file.
const char kDesktopOpener[] = "xdg-open";

} // namespace

std::string ChoosePaintProgram(const std::string& configured, const IProgramRunner& runner)
{
    // A configured program is used even when it is not found, so that the
    // teacher learns the setting is wrong.
    if (!configured.empty()) return configured;
    for (const char* program : kPaintPrograms)
        if (runner.IsInstalled(program)) return program;
    return kDesktopOpener;
}

bool OpenBitmap(const std::string& text, const std::string& configured, IProgramRunner& runner,
                const std::string& testDir)
{
    PictureReference ref;
    if (!ParsePictureReference(text, ref)) {
        QdMessage(kNoBitmapInQuestion, MsgIcon::Exclamation);
        return false;
    }
    std::string path = FindPictureFile(Cp1252::ToUtf8(ref.strPath), testDir);
    // A program would read a name that starts like an option as one.
    if (path.compare(0, 1, "-") == 0) path.insert(0, "./");
    const std::string program = ChoosePaintProgram(configured, runner);
    if (!runner.StartDetached(program, {path})) {
        QdMessage(kPaintProgramFailed, MsgIcon::Exclamation);
        return false;
    }
    return true;
}
