/*
 * Chooses a paper by name or from the environment. PaperNamed falls back to DefaultPaper, which
 * passes the first variable that is set and not empty to PaperOfLocale; there the locale's
 * measurement system decides.
 */
#include "qtprint/DefaultPaper.h"

#include <QLocale>

#include <cstdlib>

QPageSize::PageSizeId PaperOfLocale(const QString& locale)
{
    return QLocale(locale).measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4;
}

QPageSize::PageSizeId DefaultPaper()
{
    for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return PaperOfLocale(QString::fromLocal8Bit(value));
    }
    return PaperOfLocale(QStringLiteral("C"));
}

QPageSize::PageSizeId PaperNamed(const std::string& name)
{
    if (name == "a4") return QPageSize::A4;
    if (name == "letter") return QPageSize::Letter;
    return DefaultPaper();
}
