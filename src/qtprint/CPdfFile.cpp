#include "qtprint/CPdfFile.h"

#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"
#include "qtprint/CQtPrintDevice.h"

CPdfFile::CPdfFile(const QPageLayout& layout, const QString& title) : m_writer(&m_buffer)
{
    m_buffer.open(QIODevice::WriteOnly);
    m_writer.setResolution(CQtPrintDevice::kUnitsPerInch);
    m_writer.setPageLayout(layout);
    m_writer.setCreator(QStringLiteral("Quindale"));
    m_writer.setTitle(title);
}

bool CPdfFile::Save(const std::string& path) { return Save(path, m_buffer.data().toStdString()); }

bool CPdfFile::Save(const std::string& path, const std::string& bytes)
{
    std::string why;
    if (!CSafeFileWriter::Write(path, bytes, &why)) {
        QdMessage("Unable to write " + path + ": " + why, MsgIcon::Stop);
        return false;
    }
    return true;
}

QPageLayout CPdfFile::DefaultLayout(QPageSize::PageSizeId paper)
{
    return QPageLayout(QPageSize(paper), QPageLayout::Portrait, QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
}
