#include "ui/testindex/CQdIdxView.h"

#include "core/batch/BatchFiles.h"
#include "core/batch/CBatchGenerator.h"
#include "core/sheets/SheetSettings.h"
#include "core/common/IPrompter.h"
#include "ui/batch/CBatchTestsDialog.h"
#include "ui/batch/CGeneratingDialog.h"
#include "ui/framework/CommandIds.h"
#include "ui/framework/DialogText.h"
#include "core/exchange/QuestionImport.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/testindex/CQdIdxDoc.h"
#include "ui/framework/CWaitCursor.h"
#include "ui/framework/IFileChooser.h"
#include "ui/exchange/ExchangeChoice.h"
#include "ui/testindex/CSectionTitleDialog.h"
#include "core/printing/CPrintLayout.h"
#include "ui/framework/CPrintInfo.h"
#include "ui/printing/CInstructionsDlg.h"
#include "qtprint/CPageRenderer.h"
#include "qtprint/PdfPrinting.h"
#include "core/printing/PrintCheck.h"
#include "core/printing/PrintFileName.h"
#include "ui/printing/CPageSetupDlg.h"
#include "ui/printing/CPrintCheckDlg.h"
#include "ui/printing/CReadingDataWnd.h"
#include "ui/printing/PrinterFactory.h"
#include "ui/sheets/SheetPrinting.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QResizeEvent>
#include <QTimer>

namespace {

const int kAddSectionIds[kSectionTypeCount] = {Cmd::AddEssay, Cmd::AddMultChoice, Cmd::AddMatching,
                                               Cmd::AddTrueFalse, Cmd::AddIdent, Cmd::AddGroup};

} // namespace

CQdIdxView::CQdIdxView(CQdIdxDoc& doc, QWidget* parent)
    : CView(doc, parent), m_pList(new QListWidget(this)), m_commands(doc), m_pUndo(std::make_unique<CTestUndo>(doc))
{
    m_pList->setObjectName(QString::number(kListBoxId));
    m_pList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pList->setSortingEnabled(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setGeometry(0, 0, 20, 20);
    m_pList->installEventFilter(this);
    connect(m_pList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OnDoubleClick(m_pList->row(item)); });
    setFocusProxy(m_pList);
    setFocusPolicy(Qt::StrongFocus);
    resize(420, 260);
    RegisterCommands();
}

CQdIdxView::~CQdIdxView() = default;

CQdIdxDoc* CQdIdxView::GetDocument() const { return static_cast<CQdIdxDoc*>(CView::GetDocument()); }

void CQdIdxView::RegisterCommands()
{
    for (int type = 0; type < kSectionTypeCount; ++type)
        OnCommand(kAddSectionIds[type], [this, type] { OnAddSection(static_cast<SectionType>(type)); });
    OnCommand(Cmd::SectionTitle, [this] { OnSectionTitle(); });
    OnCommand(Cmd::DeleteSection, [this] { OnDeleteSection(); });
    OnCommand(Cmd::Rearrange, [this] { OnRearrange(); }, [this](CCmdUI& ui) { ui.SetCheck(MoveFrom() > 0); });
    OnCommand(Cmd::CopySection, [this] { OnCopySection(); });
    OnCommand(Cmd::PasteSection, [this] { OnPasteSection(); });
    OnCommand(Cmd::ExportTest, [this] { OnExportTest(); });
    OnCommand(Cmd::ImportQuestions, [this] { OnImportQuestions(); });
    OnCommand(Cmd::ViewSection, [this] { OnSection(); }, [this](CCmdUI& ui) { ui.Enable(CanOpenSelected()); });
    OnCommand(Cmd::PageSetup, [this] { OnPageSetup(); });
    OnCommand(Cmd::Instructions, [this] { OnInstructions(); });
    OnCommand(Cmd::CheckTest, [this] { OnCheckTest(); });
    OnCommand(Cmd::EditUndo, [this] { OnEditUndo(); }, [this](CCmdUI& ui) {
        ui.Enable(m_pUndo->Stack().CanUndo());
        ui.SetText("&" + UndoMenuText(m_pUndo->Stack()));
    });
    OnCommand(Cmd::EditRedo, [this] { OnEditRedo(); }, [this](CCmdUI& ui) {
        ui.Enable(m_pUndo->Stack().CanRedo());
        ui.SetText("&" + RedoMenuText(m_pUndo->Stack()));
    });
    OnCommand(
        Cmd::BatchTests, [this] { OnBatchTests(); },
        [this](CCmdUI& ui) { ui.Enable(GetDocument() && !GetDocument()->IsEmpty()); });
}


int CQdIdxView::Selected() const
{
    const QListWidgetItem* item = m_pList->currentItem();
    return item && item->isSelected() ? m_pList->row(item) : -1;
}

bool CQdIdxView::CanOpenSelected() const
{
    if (!m_pSectionSource) return false;
    const CQdIdxDoc* doc = GetDocument();
    if (const CQdSection* s = doc ? doc->GetSection(Selected()) : nullptr) return m_pSectionSource->CanOpenSectionType(s->GetType());
    // Without a selection the command still runs, to say what is missing.
    for (int type = 0; type < kSectionTypeCount; ++type)
        if (m_pSectionSource->CanOpenSectionType(static_cast<SectionType>(type))) return true;
    return false;
}

void CQdIdxView::OnUpdate(int)
{
    m_pList->clear();
    m_commands.OnListChanged();
    const CQdIdxDoc* doc = GetDocument();
    if (!doc) return;
    for (int i = 0; i < doc->GetSectionCount(); ++i)
        m_pList->addItem(DialogText::ToWidget(FormatSectionLine(*doc->GetSection(i))));
    m_pList->setCurrentRow(-1);
}

void CQdIdxView::OnEditUndo() { m_pUndo->Undo(); }

void CQdIdxView::OnEditRedo() { m_pUndo->Redo(); }

void CQdIdxView::OnAddSection(SectionType type)
{
    // The new section and its title are one step.
    const CTestUndo::Step step(*m_pUndo, "Add Section");
    const int line = m_commands.AddSection(type);
    if (line < 0) return;
    m_pList->setCurrentRow(line);
    OnSectionTitle();
}

void CQdIdxView::OnSectionTitle()
{
    const int line = Selected();
    if (!m_commands.CanRetitle(line)) return;
    const CTestUndo::Step step(*m_pUndo, "Section Title");
    CSectionTitleDialog dlg(GetDocument()->GetSection(line)->GetTitle(), this);
    if (dlg.exec() != QDialog::Accepted) return;
    m_commands.SetSectionTitle(line, dlg.Title());
}

void CQdIdxView::OnSection()
{
    if (m_pSectionSource) m_commands.OpenSection(Selected(), *m_pSectionSource);
}

void CQdIdxView::OnBatchTests()
{
    const CQdIdxDoc* doc = GetDocument();
    if (!doc) return;
    std::vector<int16_t> counters(static_cast<size_t>(doc->GetSectionCount()), 0);
    CBatchTestsDialog dlg(*doc, counters, this);
    // After "No questions were selected" the dialog comes back with the
    // teacher's entries as they were.
    while (dlg.exec() == QDialog::Accepted) {
        BatchRequest request;
        request.m_pSource = doc;
        request.m_nTests = dlg.NumberOfTests();
        request.m_counters = counters;
        request.m_bRandomize = dlg.Randomize();
        request.m_bShuffleChoices = dlg.ShuffleChoices();
        CGeneratingDialog notice(this);
        CBatchGenerator generator(*m_pClock);
        generator.SetNotice(&notice);
        const bool chosen = std::any_of(counters.begin(), counters.end(), [](int16_t c) { return c > 0; });
        if (generator.Run(request)) {
            if (dlg.AnswerSheets()) PrintBatchSheets(*doc);
            return;
        }
        if (chosen) return;
    }
}

// Each new version's sheet, on the default printer or beside the tests.
void CQdIdxView::PrintBatchSheets(const CQdIdxDoc& doc)
{
    SheetOptions options;
    if (m_pProfile) options.nIdDigits = StudentNumberDigits(*m_pProfile);
    const auto printer = PrinterFactory::MakePrinter();
    bool ok = true;
    for (const std::string& name : BatchFiles::FindBatchTests(doc.GetDirectory()))
        ok = SheetPrinting::PrintBatchSheet(*printer, doc.GetDirectory(), name, options) && ok;
    if (ok) QdMessage("Printing is complete", MsgIcon::Information);
}

void CQdIdxView::OnDeleteSection()
{
    const CTestUndo::Step step(*m_pUndo, "Delete Section");
    m_commands.DeleteSection(Selected());
}

void CQdIdxView::OnRearrange() { m_commands.Rearrange(Selected()); }

void CQdIdxView::OnCopySection()
{
    std::string text;
    if (!m_commands.CopySection(Selected(), text)) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString reference = QString::fromStdString(text);
    clipboard->setText(reference);
    if (clipboard->text() != reference)
        QdMessage("Clipboard error. It may be in use by another application", MsgIcon::Exclamation);
}

void CQdIdxView::OnPasteSection()
{
    CWaitCursor wait;
    const CTestUndo::Step step(*m_pUndo, "Paste Section");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) {
        m_commands.PasteSection(nullptr);
        return;
    }
    const std::string text = data->text().toStdString();
    m_commands.PasteSection(&text);
}

void CQdIdxView::OnExportTest()
{
    if (!m_fileChooser) return;
    const ExchangeFormatChoice* choice = ChooseExchangeFormat(this, "Export Test", true);
    if (!choice) return;
    const CQdIdxDoc* doc = GetDocument();
    const QString initial = QString::fromStdString(doc->GetBasePath()) + "." + choice->ext;
    const QString path = m_fileChooser().GetSavePath(this, QStringLiteral("Export Test"),
                                                     QString::fromLatin1(choice->filter),
                                                     QString::fromLatin1(choice->ext), initial);
    if (!path.isEmpty()) ExportTo(choice->format, path.toStdString());
}

bool CQdIdxView::ExportTo(ExchangeFormat format, const std::string& path)
{
    ExchangeReport report;
    bool written = false;
    {
        CWaitCursor wait;
        written = ExportTest(*GetDocument(), format, path, report);
    }
    if (written) ShowExchangeReport(report, "Exported");
    return written;
}

void CQdIdxView::OnImportQuestions()
{
    if (!m_fileChooser) return;
    const ImportChoice choice = ChooseImportFile(this, m_fileChooser());
    if (!choice.path.empty()) ImportFrom(choice.format, choice.path);
}

int CQdIdxView::ImportFrom(ExchangeFormat format, const std::string& path)
{
    ExchangeReport report;
    std::vector<ImportedSection> sections;
    if (!ReadImportFile(format, path, sections, report, *m_pClock)) return 0;
    int added = 0;
    {
        CWaitCursor wait;
        const CTestUndo::Step step(*m_pUndo, "Import Questions");
        added = ImportIntoTest(*GetDocument(), sections, std::string(), report);
    }
    ShowExchangeReport(report, "Imported");
    return added;
}

void CQdIdxView::OnDoubleClick(int line)
{
    m_pList->setCurrentRow(line);
    const CTestUndo::Step step(*m_pUndo, "Rearrange");
    if (m_commands.OnDoubleClick(line) != CSectionListCommands::DoubleClickResult::OpenSection) return;
    // Posted, as the old window did, so the double-click finishes first.
    QTimer::singleShot(0, this, [this] {
        CCmdUI ui;
        if (OnUpdateCmdUI(Cmd::ViewSection, ui) && ui.m_bEnabled) OnCmdMsg(Cmd::ViewSection);
    });
}

void CQdIdxView::OnPageSetup()
{
    CQdIdxDoc* doc = GetDocument();
    if (!doc) return;
    const CTestUndo::Step step(*m_pUndo, "Page Setup");
    CPageSetupDlg dlg(doc, this);
    dlg.LoadFrom(doc->GetPageSetup());
    dlg.m_bHideTitle = false;
    if (m_pProfile) dlg.m_nIdDigits = StudentNumberDigits(*m_pProfile);
    dlg.m_bKeyLabel = CPageSetupDlg::KeyLabelSetting(m_pProfile);
    if (dlg.exec() != QDialog::Accepted) return;
    PageSetup ps = doc->GetPageSetup();
    dlg.StoreTo(ps);
    doc->SetPageSetup(ps);
    if (m_pProfile && dlg.m_nIdDigits != StudentNumberDigits(*m_pProfile))
        SetStudentNumberDigits(*m_pProfile, dlg.m_nIdDigits);
    CPageSetupDlg::StoreKeyLabelSetting(m_pProfile, dlg.m_bKeyLabel);
}

void CQdIdxView::OnInstructions()
{
    CQdIdxDoc* doc = GetDocument();
    if (!doc) return;
    const CTestUndo::Step step(*m_pUndo, "Instructions");
    CInstructionsDlg dlg(this);
    dlg.m_strInstr = doc->GetInstructions();
    if (dlg.exec() == QDialog::Accepted) doc->SetInstructions(dlg.m_strInstr);
}

bool CQdIdxView::OnPreparePrinting(CPrintInfo& info)
{
    const CQdIdxDoc* doc = GetDocument();
    if (!doc) return false;
    if (!doc->GetNormalFont().IsSelected()) {
        QdMessage(kNoPrintFontMessage, MsgIcon::Stop);
        return false;
    }
    if (doc->m_bPrintDirect) info.m_bDirect = true;
    if (info.m_nOutputType < 0) info.m_nOutputType = PrintSettings::FromPageSetup(doc->GetPageSetup()).nOutputType;
    info.m_strPdfPath = doc->GetDirectory() + PrintFileName(doc->GetName(), info.m_nOutputType);
    // Print Batch checks its tests before it starts.
    return info.m_bDirect || ConfirmPrintCheck();
}

OpenSectionLookup CQdIdxView::OpenSections() const
{
    ISectionDocumentSource* source = m_pSectionSource;
    if (!source) return {};
    return [source](const std::string& path, SectionType type) { return source->FindOpenSectionDocument(path, type); };
}

bool CQdIdxView::ConfirmPrintCheck()
{
    std::vector<PrintFinding> findings;
    {
        CWaitCursor wait;
        findings = CheckTestForPrinting(*GetDocument(), OpenSections());
    }
    if (findings.empty()) return true;
    CPrintCheckDlg dlg(std::move(findings), CPrintCheckDlg::kBeforePrinting, this);
    const int result = dlg.exec();
    if (result == CPrintCheckDlg::kOpenQuestion) OpenFinding(*dlg.Chosen());
    return result == QDialog::Accepted;
}

void CQdIdxView::OnCheckTest()
{
    const CQdIdxDoc* doc = GetDocument();
    if (!doc) return;
    std::vector<PrintFinding> findings;
    {
        CWaitCursor wait;
        findings = CheckTestForPrinting(*doc, OpenSections());
    }
    if (findings.empty()) {
        QdMessage("Nothing was found that would print wrong.", MsgIcon::Information);
        return;
    }
    CPrintCheckDlg dlg(std::move(findings), CPrintCheckDlg::kCheckTest, this);
    if (dlg.exec() == CPrintCheckDlg::kOpenQuestion) OpenFinding(*dlg.Chosen());
}

void CQdIdxView::OpenFinding(const PrintFinding& finding)
{
    if (!m_pSectionSource) return;
    const CQdSection* section = GetDocument()->GetSection(finding.nSection);
    if (!section) return;
    m_pList->setCurrentRow(finding.nSection);
    // A section already open is brought forward; any other opens as Section does.
    const std::string path = GetDocument()->GetBasePath() + section->GetExt();
    CQdSectionDoc* doc = m_pSectionSource->FindOpenSectionDocument(path, section->GetType())
                             ? m_pSectionSource->OpenSectionDocument(path, section->GetType())
                             : m_commands.OpenSection(finding.nSection, *m_pSectionSource).pDoc;
    if (doc && finding.nRecord > 0) m_pSectionSource->ShowQuestion(*doc, finding.nRecord);
}

void CQdIdxView::OnBeginPrinting(QPainter& painter, CPrintInfo& info)
{
    CWaitCursor wait;
    m_pPrintJob = std::make_unique<CPageRenderer>(*painter.device());
    if (const CQdIdxDoc* doc = GetDocument()) {
        CReadingDataWnd reading(window());
        reading.show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_pPrintJob->SetChoices(PrintChoices(info));
        m_pPrintJob->Layout(*doc);
    }
    // A failed layout prints its first page only.
    info.SetMaxPage(m_pPrintJob->PageCount());
}

PrintJobChoices CQdIdxView::PrintChoices(const CPrintInfo& info) const
{
    PrintJobChoices choices;
    choices.nOutputType = info.m_nOutputType;
    choices.bKeyLabel = CPageSetupDlg::KeyLabelSetting(m_pProfile);
    choices.findOpenSection = OpenSections();
    return choices;
}

std::optional<bool> CQdIdxView::OnPrintPdf(const QPageLayout& layout, const CPrintInfo& info, const std::string& path)
{
    const CQdIdxDoc* doc = GetDocument();
    if (!doc) return false;
    CWaitCursor wait;
    CReadingDataWnd reading(window());
    reading.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    PdfPrintJob job;
    job.choices = PrintChoices(info);
    job.strTitle = QFileInfo(QString::fromStdString(path)).completeBaseName();
    job.nFromPage = info.m_nFromPage;
    job.nToPage = info.m_nToPage;
    return PrintDocumentPdf(*doc, layout, path, job);
}

void CQdIdxView::OnPrint(QPainter& painter, CPrintInfo& info)
{
    if (!m_pPrintJob || !m_pPrintJob->RenderPage(painter, info.m_nCurPage)) info.m_bContinuePrinting = false;
}

void CQdIdxView::OnEndPrinting(QPainter&, CPrintInfo&) { m_pPrintJob.reset(); }

bool CQdIdxView::CanCloseFrame()
{
    CQdIdxDoc* doc = GetDocument();
    return !doc || doc->CanCloseFrame();
}

bool CQdIdxView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (Selected() >= 0) OnDoubleClick(Selected());
            return true;
        case Qt::Key_Delete:
            OnDeleteSection();
            return true;
        case Qt::Key_Escape:
            if (MoveFrom() > 0) {
                OnRearrange(); // a pending move is cancelled
                return true;
            }
            break;
        default:
            break;
        }
    }
    return CView::eventFilter(watched, event);
}

void CQdIdxView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    m_pList->setGeometry(0, 0, event->size().width(), event->size().height());
}

void CQdIdxView::focusInEvent(QFocusEvent* event)
{
    CView::focusInEvent(event);
    m_pList->setFocus();
}
