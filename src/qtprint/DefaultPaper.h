#pragma once
#include <QPageSize>
#include <QString>
#include <string>

// The paper a print takes when nothing names one, the same for the program
// and the command line: Letter where the locale measures in US units (as
// Qt's QLocale says), A4 everywhere else, the C and POSIX locales too.

// The paper of the locale named like "en_US.UTF-8".
QPageSize::PageSizeId PaperOfLocale(const QString& locale);
// The paper of this process's locale for paper: LC_ALL, else LC_PAPER,
// else LANG, the order the C library reads them in.
QPageSize::PageSizeId DefaultPaper();
// A --paper value: "letter", "a4", or "" for the default.
QPageSize::PageSizeId PaperNamed(const std::string& name);
