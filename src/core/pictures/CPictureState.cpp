#include "core/pictures/CPictureState.h"

#include <climits>
#include <cmath>
#include <new>

#include "core/common/Cp1252.h"
#include "core/pictures/PictureFiles.h"

bool CPictureState::LoadPicture()
{
    FreePicture();
    // Paths as long as the system takes them (the old program stopped at 127).
    if (m_szPictureFile.empty() || m_szPictureFile.size() >= PATH_MAX) return false;
    try {
        auto picture = std::make_unique<CBmpImage>();
        std::string reason;
        // The reference is Windows-1252 text like the rest of the question;
        // the file system names files in UTF-8.
        const std::string path = FindPictureFile(Cp1252::ToUtf8(m_szPictureFile), m_strTestDir);
        if (!ReadBmpFile(path, *picture, reason)) return false;
        m_hPicture = std::move(picture);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_bPictureLoaded = true;
    return true;
}

void CPictureState::FreePicture()
{
    m_hPicture.reset();
    m_bPictureLoaded = false;
}

float CPictureState::ScaleOf(const std::string& scaleText)
{
    const double value = ReadScaleText(scaleText);
    // A negative scale would lay the question over the lines above it, and
    // one beyond a float is no scale; both print as an invalid scale.
    if (!(value > 0) || !std::isfinite(static_cast<float>(value))) return 0;
    const float scale = static_cast<float>(value);
    return static_cast<float>(scale * 0.01);
}
