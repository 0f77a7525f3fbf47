#include "ui/framework/CDialogUnits.h"

#include <QFontMetricsF>

CDialogUnits::CDialogUnits(const QFont& font)
{
    const QFontMetricsF metrics(font);
    // The average of the 52 letters, as Windows measured it.
    m_cxBase = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    m_cyBase = metrics.height();
}
