#pragma once
#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <QString>

#include <string>

// A PDF made in memory at 300 units per inch and written through the safe
// writer, so a failed write never leaves half a file where a good one was.
class CPdfFile {
public:
    CPdfFile(const QPageLayout& layout, const QString& title);
    QPdfWriter& Writer() { return m_writer; }
    // Writes what was painted; false after the message.
    bool Save(const std::string& path);
    // Writes a PDF made elsewhere the same way.
    static bool Save(const std::string& path, const std::string& bytes);

    // The paper of a PDF without a printer: a quarter inch kept free at
    // every edge, as a printer keeps it.
    static QPageLayout DefaultLayout(QPageSize::PageSizeId paper);

private:
    QBuffer m_buffer;
    QPdfWriter m_writer;
};
