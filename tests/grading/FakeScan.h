#pragma once
// Answer sheets filled in and scanned without paper: a sheet page drawn
// by the sheet painter, bubbles marked as students mark them, then turned,
// scaled, shifted, lit unevenly, made noisy and JPEG-compressed as a
// scanner or a phone would. Everything random comes from a seed.
#include <QImage>

#include <string>
#include <vector>

#include "qtprint/CSheetPainter.h"

// How a student marked one bubble.
enum class FakeMarkKind {
    Fill,   // a dark irregular blob covering it
    Pencil, // grey and grainy, covering it
    Light,  // covering it, but faint
    Half,   // dark, half inside the bubble
    Erased, // a faint smudge left after rubbing out
    Cross,  // an X through it
};

struct FakeMark {
    FakeMarkKind kind = FakeMarkKind::Fill;
    int nSection = 0;  // as the sheet's rows: the entry from 1
    int nQuestion = 0; // the number the question prints with
    std::string label; // the bubble's letter or points
};

// A row of the sheet.
struct FakeRow {
    int nSection = 0, nQuestion = 0;
};

// What one student put on the sheet.
struct FakeAnswers {
    std::string strStudent;     // digits filled in the student number grid
    std::vector<FakeMark> marks;
    std::vector<FakeRow> lines; // rows a stray line runs across
};

// "1:1=B,1:2=A,2:1=light:C,2:3=line,3:2=A+x:C" into `answers` (added to
// what it holds); false with the reason when the text does not parse.
bool ParseFakeAnswers(const std::string& text, FakeAnswers& answers, std::string& error);

// The page placed on the scanner: turned (degrees), scaled, shifted (mm).
struct FakePose {
    double dDegrees = 0, dScale = 1, dShiftX = 0, dShiftY = 0;
};
// Up to 3 degrees either way, 97 to 103 %, up to 5 mm each way.
FakePose RandomPose(unsigned seed);

struct FakeScanOptions {
    int nDpi = 200;
    unsigned nSeed = 7;
    FakePose pose;
    int nNoise = 8;         // standard deviation, grey levels
    double dShade = 0.12;   // light falling off by this much across the page
    int nJpegQuality = 60;  // 0 for none
};

// Page `pageIndex` of the sheet, filled in and scanned, as 8-bit grey: the
// paper and 10 mm of the scanner's light grey glass around it.
// False with the reason when an answer names no bubble of the sheet.
bool MakeFakeScan(const SheetPrintJob& sheet, int pageIndex, const FakeAnswers& answers,
                  const FakeScanOptions& options, QImage& scan, std::string& error);

// Scanned pages as files: OUTPUT.pdf one PDF of grey JPEG pages at `dpi`;
// OUTPUT.png, .jpg or .tif a picture per page, numbered "OUTPUT-001.png"
// and so on. PDF and JPEG pages are compressed at `jpegQuality` here (make
// them with nJpegQuality 0, so that they are compressed once). `written`
// gets the files' names.
bool WriteFakeScans(const std::vector<QImage>& pages, int dpi, int jpegQuality, const std::string& output,
                    std::vector<std::string>& written, std::string& error);
// True when WriteFakeScans compresses the pages for `output` itself.
bool WritesJpeg(const std::string& output);
