#pragma once
#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <QString>

#include <string>

class CSafeFileBatch;

// A PDF made in memory at 300 units per inch and written through the safe
// writer, so a failed write never leaves half a file where a good one was.
class CPdfFile {
public:
    CPdfFile(const QPageLayout& layout, const QString& title);
    QPdfWriter& Writer() { return m_writer; }
    // Writes what was painted (staged in `files`, to be committed with the
    // rest of a run, when given); false after the message.
    bool Save(const std::string& path, CSafeFileBatch* files = nullptr);
    // Writes a PDF made elsewhere the same way.
    static bool Save(const std::string& path, const std::string& bytes, CSafeFileBatch* files = nullptr);
    // A file this program wrote: a PDF whose creator is Quindale. Others,
    // the teacher's, are never replaced by a name the program chose.
    static bool IsOwnPdf(const std::string& path);

    // The paper of a PDF without a printer: a quarter inch kept free at
    // every edge, as a printer keeps it.
    static QPageLayout DefaultLayout(QPageSize::PageSizeId paper);

private:
    QBuffer m_buffer;
    QPdfWriter m_writer;
};
