#include "ui/pictures/CPictureCommands.h"

#include "core/sections/CQdSectionDoc.h"
#include "core/pictures/PaintProgram.h"
#include "core/pictures/PictureFiles.h"
#include "ui/framework/CommandIds.h"
#include "ui/framework/DialogText.h"
#include "ui/framework/IFileChooser.h"
#include "ui/pictures/CPicturePreview.h"
#include "ui/pictures/CScaleDialog.h"
#include "ui/sections/CSectionEdit.h"
#include "ui/sections/CSectionView.h"

#include <QFileInfo>

CPictureCommands::CPictureCommands(CSectionView& view, PictureServices services)
    : QObject(&view), m_view(view), m_services(std::move(services))
{
    m_view.OnCommand(Cmd::EditBitmap, [this] { OnEditInsertBitmap(); });
    m_view.OnCommand(Cmd::ViewBitmap, [this] { OnBitmap(); });
    for (int row = 0; row < m_view.FormInfo().nRows; ++row)
        new CPicturePreview(m_view.QuestionField(row), [this] { return TestDir(); });
}

CPictureCommands* CPictureCommands::Attach(CSectionView& view, PictureServices services)
{
    if (!QuestionTakesPicture(view.FormInfo().nType)) return nullptr;
    return new CPictureCommands(view, std::move(services));
}

std::string CPictureCommands::TestDir() const
{
    const CQdSectionDoc* doc = m_view.GetDocument();
    if (!doc || doc->GetPathName().empty()) return {};
    return QFileInfo(QString::fromStdString(doc->GetPathName())).absolutePath().toStdString();
}

CSectionEdit* CPictureCommands::CurrentQuestionField() const
{
    CQdSectionDoc* doc = m_view.GetDocument();
    const CSectionPage& page = m_view.Page();
    const int row = page.FocusRow();
    CSectionEdit* field = m_view.QuestionField(row);
    // An empty row or an answer group header (whose field shows its
    // choices) has no question text to put a picture in.
    if (!doc || !doc->FindIndex(page.First() + row - 1) || !field->isEnabled() || field->isReadOnly()) return nullptr;
    return field;
}

void CPictureCommands::OnEditInsertBitmap()
{
    CSectionEdit* field = CurrentQuestionField();
    std::string text;
    if (field && !field->GetBytes(text)) return;
    const CSectionView::CEditStep step(m_view, "Edit/Insert Bitmap");
    const std::optional<std::string> edited = EditInsertBitmap(field ? &text : nullptr, *this);
    if (!edited) return;
    field->SetBytes(*edited);
    field->SetModified(true);
    m_view.OnUpdate(0);
    if (CQdSectionDoc* doc = m_view.GetDocument()) doc->SetModifiedFlag();
}

void CPictureCommands::OnBitmap()
{
    CSectionEdit* field = m_view.QuestionField(m_view.Page().FocusRow());
    std::string text;
    // A field that cannot give its text has said why.
    if (!field->GetBytes(text)) return;
    OpenBitmap(text, m_services.paintProgram(), m_services.runner(), TestDir());
}

std::optional<std::string> CPictureCommands::ChooseBitmapFile(const std::string& oldPath)
{
    // Upper-case pictures from old tests are shown too, where the dialog
    // tells letter cases apart.
    // The dialog starts at the old picture, beside the test for an old test's.
    // A question without a picture yet starts in the test's folder.
    const std::string start =
        oldPath.empty() ? TestDir() : FindPictureFile(DialogText::ToWidget(oldPath).toStdString(), TestDir());
    const QString chosen = m_services.chooser().GetOpenPath(&m_view, QStringLiteral("Open"),
                                                            QStringLiteral("BMP Files (*.bmp *.BMP)"),
                                                            QString::fromStdString(start));
    if (chosen.isEmpty()) return std::nullopt;
    // The path as the file system spells it, in the file's code page.
    std::string bytes;
    if (!DialogText::FromWidget(QFileInfo(chosen).absoluteFilePath(), -1, bytes)) return std::nullopt;
    return bytes;
}

std::optional<std::string> CPictureCommands::AskScale(const std::string& oldScale)
{
    CScaleDialog dlg(&m_view);
    dlg.m_strScale = oldScale;
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.m_strScale;
}
