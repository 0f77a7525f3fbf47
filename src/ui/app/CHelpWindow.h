#pragma once
#include <QWidget>

class QTextBrowser;

// The help file shown in its own window, opened at a topic.
class CHelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit CHelpWindow(QWidget* owner = nullptr);
    // False when the file cannot be read.
    bool ShowTopic(const QString& helpFile, const QString& anchor);
    QTextBrowser* Browser() const { return m_pBrowser; }

private:
    QTextBrowser* m_pBrowser;
};
