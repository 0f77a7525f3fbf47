#include "ui/app/CHelpWindow.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

CHelpWindow::CHelpWindow(QWidget* owner) : QWidget(owner, Qt::Window), m_pBrowser(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("Quindale Help"));
    // Links to web pages open nowhere: the help stays inside this window.
    m_pBrowser->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pBrowser);
    resize(640, 560);
}

bool CHelpWindow::ShowTopic(const QString& helpFile, const QString& anchor)
{
    const QFileInfo info(helpFile);
    if (!info.isFile() || !info.isReadable()) return false;
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    if (!anchor.isEmpty()) url.setFragment(anchor);
    m_pBrowser->setSource(url);
    if (m_pBrowser->document()->isEmpty()) return false;
    show();
    raise();
    activateWindow();
    return true;
}
