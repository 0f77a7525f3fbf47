/*
 * Collects a PDF in a memory buffer and puts it on disk in one write, directly or through a batch.
 * The writer paints into the buffer, and both forms of Save end in the static one. IsOwnPdf
 * recognises such a file later by the creator set in the constructor, so the two must keep using
 * the same text.
 */
#include "qtprint/CPdfFile.h"

#include <fstream>

#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"
#include "qtprint/CQtPrintDevice.h"

namespace {

const char kCreator[] = "Quindale";

} // namespace

CPdfFile::CPdfFile(const QPageLayout& layout, const QString& title) : m_writer(&m_buffer)
{
    m_buffer.open(QIODevice::WriteOnly);
    m_writer.setResolution(CQtPrintDevice::kUnitsPerInch);
    m_writer.setPageLayout(layout);
    m_writer.setCreator(QString::fromLatin1(kCreator));
    m_writer.setTitle(title);
}

bool CPdfFile::Save(const std::string& path, CSafeFileBatch* files)
{
    return Save(path, m_buffer.data().toStdString(), files);
}

bool CPdfFile::Save(const std::string& path, const std::string& bytes, CSafeFileBatch* files)
{
    std::string why;
    const bool saved = files ? files->Write(path, bytes, &why) == CSafeFileBatch::Result::Ok
                             : CSafeFileWriter::Write(path, bytes, &why);
    if (!saved) {
        QdMessage("Unable to write " + path + ": " + why, MsgIcon::Stop);
        return false;
    }
    return true;
}

bool CPdfFile::IsOwnPdf(const std::string& path)
{
    // The creator sits in the document information, near the start or the
    // end of the file, as bytes or as UTF-16 text.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    constexpr std::streamoff kLook = 64 * 1024;
    std::string head(kLook, '\0');
    in.read(head.data(), kLook);
    head.resize(static_cast<size_t>(in.gcount()));
    if (head.compare(0, 5, "%PDF-") != 0) return false;
    // Reading a file shorter than 64 KB sets the end and fail flags, and seeking would fail until
    // they are cleared.
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    std::string tail;
    // A file of up to 64 KB is already whole in head, so tail stays empty.
    if (size > kLook) {
        tail.assign(kLook, '\0');
        in.seekg(size - kLook);
        in.read(tail.data(), kLook);
        tail.resize(static_cast<size_t>(in.gcount()));
    }
    // Big-endian UTF-16 with its byte order mark: FE FF, then 00 51 for "Q", 00 75 for "u" and so
    // on. The zero is added as a one-character string because a "\0" literal would append nothing.
    std::string wide = "\xFE\xFF";
    for (const char c : std::string(kCreator)) wide += std::string(1, '\0') + c;
    for (const std::string& creator : {"/Creator (" + std::string(kCreator) + ")", "/Creator (" + wide + ")"})
        if (head.find(creator) != std::string::npos || tail.find(creator) != std::string::npos) return true;
    return false;
}

QPageLayout CPdfFile::DefaultLayout(QPageSize::PageSizeId paper)
{
    return QPageLayout(QPageSize(paper), QPageLayout::Portrait, QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
}
