#include "core/sheets/SheetSettings.h"

#include <algorithm>
#include <string>

#include "core/sheets/SheetContent.h"
#include "core/shell/CProfile.h"

namespace {

const char kOptions[] = "Options";
const char kDigits[] = "StudentNumberDigits";

} // namespace

int StudentNumberDigits(const CProfile& profile)
{
    return std::clamp(profile.GetInt(kOptions, kDigits, SheetOptions{}.nIdDigits), 0, SheetOptions::kMaxIdDigits);
}

void SetStudentNumberDigits(CProfile& profile, int digits)
{
    profile.SetString(kOptions, kDigits, std::to_string(digits));
    profile.Flush();
}
