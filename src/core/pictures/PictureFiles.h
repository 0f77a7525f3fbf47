#pragma once
#include <string>

// A picture reference taken apart by positions, as printing reads it, so
// that even a damaged reference yields a path and a scale text.
struct PrintedPictureReference {
    std::string strReference; // up to and including the first "~}"
    std::string strPath;
    std::string strScale;
    std::string strRest;      // the question text after the reference
};
PrintedPictureReference SplitPictureReference(const std::string& text);

// The scale text as a number: leading blanks, a sign, digits, a fraction
// and an exponent, in any locale; 0 when it does not start with one.
double ReadScaleText(const std::string& text);

// A chosen file names a picture when ".bmp" is in its name, in any case.
bool NamesBmpFile(const std::string& path);

// The file a reference names here. A path that names no file (an old
// test's C:\PICTURES\MAP.BMP) is looked for by its file name, in any
// letter case, in the test's directory `testDir`; when that finds nothing
// too, the path comes back as it was.
std::string FindPictureFile(const std::string& path, const std::string& testDir);
