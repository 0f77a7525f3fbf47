#pragma once
#include <string>
#include <vector>

// Bitmap: the picture of the current question opened in a paint program.

// Starting other programs: QProcess in the program, a recorder in tests.
class IProgramRunner {
public:
    virtual ~IProgramRunner() = default;
    // Whether `program` (a name on the search path, or a path) can be run.
    virtual bool IsInstalled(const std::string& program) const = 0;
    // Starts `program` with `args` as they are, never through a shell, and
    // does not wait for it; false when it cannot be started.
    virtual bool StartDetached(const std::string& program, const std::vector<std::string>& args) = 0;
};

// The profile setting that names the paint program.
extern const char kPaintProgramSection[]; // "Options"
extern const char kPaintProgramKey[];     // "PaintProgram"

extern const char kNoBitmapInQuestion[]; // "The current question does not contain a bitmap"
extern const char kPaintProgramFailed[]; // "Error calling Paint Brush"

// The program a picture opens in: the configured one, else the first
// installed of kolourpaint, pinta and gimp, else xdg-open.
std::string ChoosePaintProgram(const std::string& configured, const IProgramRunner& runner);

// Bitmap on the current question's text as the window shows it: the
// reference's path (converted from the file's code page, and looked for
// beside the test in `testDir` when it names no file here) handed to the
// paint program as its one argument ("./" in front of one that starts with
// "-"). Messages when the text holds no well-formed reference or the
// program cannot be started.
bool OpenBitmap(const std::string& text, const std::string& configured, IProgramRunner& runner,
                const std::string& testDir);
