#pragma once
#include <memory>
#include <string>

#include "core/pictures/BmpReader.h"

// The one picture printing holds at a time: loaded to be measured or
// drawn, and released before the operation that loaded it returns.
class CPictureState {
public:
    std::string m_szPictureFile;
    float m_fPictureScale = 0;
    std::unique_ptr<CBmpImage> m_hPicture;
    bool m_bPictureLoaded = false;
    // Where a reference naming no file here is looked for (the test's own
    // directory); empty for nowhere.
    std::string m_strTestDir;

    // Loads m_szPictureFile, Windows-1252 text (looked for as FindPictureFile
    // says).
    bool LoadPicture();
    void FreePicture();

    // The scale of a reference's scale text as a factor: 0 for a text that
    // does not read as a positive number.
    static float ScaleOf(const std::string& scaleText);
};
