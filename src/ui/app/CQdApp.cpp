#include "ui/app/CQdApp.h"

#include "ui/app/CAboutDialog.h"
#include "ui/app/CHelpWindow.h"
#include "ui/app/CSplashDialog.h"
#include "ui/app/SectionTemplates.h"
#include "core/common/CQdDocument.h"
#include "core/common/IClock.h"
#include "core/common/IPrompter.h"
#include "core/sections/CQdSectionDoc.h"
#include "ui/framework/CDocManager.h"
#include "ui/framework/CDocTemplate.h"
#include "ui/framework/CMainFrame.h"
#include "ui/framework/CMdiChildFrame.h"
#include "ui/framework/CView.h"
#include "ui/framework/CommandIds.h"
#include "ui/framework/DocPaths.h"
#include "ui/framework/IFileChooser.h"
#include "core/shell/ShellRules.h"
#include "core/testindex/CQdIdxDoc.h"
#include "core/batch/BatchFiles.h"
#include "core/batch/BatchPrinting.h"
#include "core/printing/PrintCheck.h"
#include "ui/framework/CWaitCursor.h"
#include "ui/printing/CPageSetupDlg.h"
#include "ui/grading/CGradingWindow.h"
#include "ui/sheets/CSheetDialog.h"
#include "ui/sheets/SheetPrinting.h"
#include "core/sheets/SheetSettings.h"
#include "ui/printing/CPrintCheckDlg.h"
#include "ui/printing/CPrintController.h"
#include "ui/printing/PrinterFactory.h"
#include "ui/spelling/CSpellService.h"
#include "ui/sections/CSectionView.h"
#include "ui/testindex/CQdIdxView.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QWhatsThis>

namespace {
const char kTestDocString[] = "\nTest\nTEST Document\nTEST Files (*.idx)\n.idx\nTestFileType\nTEST File Type";
const char kSectionDocString[] =
    "\nSection\nSECTION Document\nSECTION Files (*.999)\n.999\nSectionFileType\nSECTION File Type";
const char kOptions[] = "Options";
const char kLargeToolBar[] = "LargeToolBar";
const char kHelpFileName[] = "quindale.html";
} // namespace

CQdApp::CQdApp(QStringList args, std::string profilePath, IClock* clock)
    : m_args(std::move(args)), m_profile(std::move(profilePath)), m_pClock(clock ? clock : &SystemClock()),
      m_pDocManager(std::make_unique<CDocManager>()),
      m_pSpelling(std::make_unique<CSpellService>(CSpellService::ProgramPlaces(m_profile.GetPath()))),
      m_strHelpFile(DefaultHelpFilePath())
{
    RegisterCommands();
}

CQdApp::~CQdApp()
{
    QObject::disconnect(m_idleConnection);
    m_pSplash.reset();
    // Windows go before the documents they show.
    if (m_pMainFrame) m_pDocManager->CloseAllDocuments();
    delete m_pHelp;
    m_pMainFrame.reset();
}

std::string CQdApp::DefaultProfilePath()
{
    const QByteArray env = qgetenv("QUINDALE_INI");
    if (!env.isEmpty()) return env.toStdString();
    QString base = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return (base + QStringLiteral("/quindale/quindale.ini")).toStdString();
}

QString CQdApp::DefaultHelpFilePath()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kHelpFileName);
}

void CQdApp::SetFileChooser(IFileChooser* chooser) { m_pDocManager->SetFileChooser(chooser); }

void CQdApp::SetProgramRunner(IProgramRunner* runner) { m_pProgramRunner = runner ? runner : &m_qtProgramRunner; }

SectionWindowServices CQdApp::SectionServices()
{
    SectionWindowServices services;
    services.chooser = [this]() -> IFileChooser& { return m_pDocManager->FileChooser(); };
    services.paintProgram = [this] { return m_profile.GetString(kPaintProgramSection, kPaintProgramKey, ""); };
    services.runner = [this]() -> IProgramRunner& { return *m_pProgramRunner; };
    services.spelling = m_pSpelling.get();
    services.clock = m_pClock;
    services.profile = &m_profile;
    return services;
}

bool CQdApp::InitInstance()
{
    ApplyDialogColours();
    m_profile.Load();
    m_recentFiles.ReadFrom(m_profile);
    RegisterTemplates();

    m_pMainFrame = std::make_unique<CMainFrame>(m_profile, this);
    if (!m_pMainFrame->Create()) return false;
    CMainFrame* frame = m_pMainFrame.get();
    m_pDocManager->SetDialogParent(frame);
    connect(m_pDocManager.get(), &CDocManager::frameCreated, frame, &CMainFrame::AddChildFrame);
    connect(m_pDocManager.get(), &CDocManager::documentStateChanged, frame, &CMainFrame::OnDocumentStateChanged);
    connect(frame, &CMainFrame::fileDropped, this, [this](const std::string& path) { OpenDocumentFile(path); });
    frame->SetCloseQuery(this);
    frame->SetRecentFiles(m_recentFiles.Items());
    if (m_bStartMinimised)
        m_pMainFrame->showMinimized();
    else
        m_pMainFrame->show();

    m_bLargeToolBar = m_profile.GetInt(kOptions, kLargeToolBar, 0) != 0;

    if (!m_bStartMinimised && !m_pMainFrame->isMinimized()) {
        m_pSplash = std::make_unique<CSplashDialog>(m_pMainFrame.get());
        m_pSplash->ShowNow();
    }
    m_nSplashStart = m_pClock->TickCount();
    WatchIdle();

    // Dropped files come from the main frame (fileDropped above); the
    // desktop's file type and the hand-over from a second start live in
    // the .desktop file and CInstanceChannel.
    const std::string cmdLine = m_args.join(QLatin1Char(' ')).toStdString();
    if (ShellRules::CommandLineOpensFile(cmdLine)) OpenDocumentFile(cmdLine);
    return true;
}

int CQdApp::ExitInstance()
{
    m_recentFiles.WriteTo(m_profile);
    return 0;
}

void CQdApp::ApplyDialogColours()
{
    if (!qApp) return;
    qApp->setStyleSheet(QStringLiteral("QDialog, QMessageBox { background-color: rgb(192, 192, 192); color: black; }"
                                       "QDialog QLabel, QMessageBox QLabel { color: black; }"));
}

void CQdApp::RegisterTemplates()
{
    CDocManager& docs = *m_pDocManager;
    connect(&docs, &CDocManager::addToRecent, this, &CQdApp::AddToRecentFileList);
    docs.AddDocTemplate(std::make_unique<CDocTemplate>(
        3, MenuKind::Index, kTestDocString, [] { return std::make_unique<CQdIdxDoc>(); },
        [this](CQdDocument& doc) {
            auto* view = new CQdIdxView(static_cast<CQdIdxDoc&>(doc));
            view->SetSectionSource(this);
            view->SetProfile(&m_profile);
            view->SetClock(*m_pClock);
            view->SetFileChooser([this]() -> IFileChooser& { return m_pDocManager->FileChooser(); });
            return view;
        }));
    for (int type = 0; type < kSectionTypeCount; ++type) {
        SectionTemplateFactories factories = SectionFactories(type, SectionServices());
        docs.AddDocTemplate(std::make_unique<CDocTemplate>(4, MenuKind::Section, kSectionDocString,
                                                           std::move(factories.doc), std::move(factories.view)));
    }
}

void CQdApp::WatchIdle()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) return;
    m_idleConnection = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        if (OnIdle(m_nIdleCount++)) {
            // The event loop would sleep past the splash time: wake it when
            // the time is up instead of spinning.
            if (m_bWakeScheduled) return;
            m_bWakeScheduled = true;
            const uint32_t elapsed = m_pClock->TickCount() - m_nSplashStart;
            const int wait = elapsed < ShellRules::kSplashMinMs ? int(ShellRules::kSplashMinMs - elapsed) + 1 : 1;
            QTimer::singleShot(wait, this, [this] { m_bWakeScheduled = false; });
        } else {
            m_nIdleCount = 0;
        }
    });
}

bool CQdApp::OnIdle(long count)
{
    // The framework's idle chore: toolbar buttons and accelerators follow
    // states that change without a command, such as the selected section.
    if (count == 0 && m_pMainFrame) m_pMainFrame->UpdateCommandUI();
    const bool more = false;
    if (!m_pSplash) return more;
    if (!ShellRules::SplashMayGo(m_nSplashStart, m_pClock->TickCount())) return true;
    m_pSplash.reset();
    if (m_pMainFrame) m_pMainFrame->repaint();
    return more;
}

CQdDocument* CQdApp::OpenDocumentFile(const std::string& path)
{
    if (!ShellRules::AcceptOpenPath(path)) return nullptr;
    return m_pDocManager->OpenDocumentFile(path);
}

void CQdApp::AddToRecentFileList(const std::string& path)
{
    m_recentFiles.Add(path);
    if (m_pMainFrame) m_pMainFrame->SetRecentFiles(m_recentFiles.Items());
}

CQdSectionDoc* CQdApp::OpenSectionDocument(const std::string& rawPath, SectionType type)
{
    if (!IsValidSectionType(type)) return nullptr;
    const std::string path = DocPaths::NormalisePath(rawPath);
    if (CQdDocument* open = m_pDocManager->FindOpenDocument(path, type + 1)) {
        m_pDocManager->ActivateDocument(*open);
        m_pMainFrame->raise();
        return dynamic_cast<CQdSectionDoc*>(open);
    }
    return dynamic_cast<CQdSectionDoc*>(m_pDocManager->GetTemplate(type + 1)->OpenDocumentFile(path));
}

CQdSectionDoc* CQdApp::FindOpenSectionDocument(const std::string& path, SectionType type)
{
    if (!IsValidSectionType(type)) return nullptr;
    auto* doc = dynamic_cast<CQdSectionDoc*>(m_pDocManager->FindOpenDocument(DocPaths::NormalisePath(path), type + 1));
    if (doc) doc->CommitEdits();
    return doc;
}

void CQdApp::ShowQuestion(CQdSectionDoc& doc, int record)
{
    const CDocTemplate* tmpl = m_pDocManager->GetTemplate(doc.GetType() + 1);
    const CMdiChildFrame* frame = tmpl ? tmpl->GetFrame(&doc) : nullptr;
    if (auto* view = frame ? dynamic_cast<CSectionView*>(frame->View()) : nullptr) view->ShowQuestion(record);
}

bool CQdApp::CanOpenSectionType(SectionType type) const
{
    const CDocTemplate* tmpl = m_pDocManager->GetTemplate(type + 1);
    return tmpl && tmpl->CanCreate();
}

void CQdApp::RegisterCommands()
{
    OnCommand(Cmd::FileNew, [this] { OnFileNew(); });
    OnCommand(Cmd::FileOpen, [this] { OnFileOpen(); });
    OnCommand(Cmd::FilePrintSetup, [this] { OnPrinterSetup(); });
    // The document commands act on the active window's document.
    const auto hasDocument = [this](CCmdUI& ui) { ui.Enable(ActiveDocument() != nullptr); };
    OnCommand(Cmd::FileClose, [this] { if (CQdDocument* doc = ActiveDocument()) m_pDocManager->CloseDocument(*doc); },
              hasDocument);
    OnCommand(Cmd::FileSave, [this] { if (CQdDocument* doc = ActiveDocument()) m_pDocManager->DoFileSave(*doc); },
              hasDocument);
    OnCommand(Cmd::FileSaveAs, [this] { if (CQdDocument* doc = ActiveDocument()) m_pDocManager->DoSave(*doc, true); },
              hasDocument);
    const auto canPrint = [this](CCmdUI& ui) { ui.Enable(PrintableView() != nullptr); };
    OnCommand(Cmd::FilePrint, [this] { OnFilePrint(false); }, canPrint);
    OnCommand(Cmd::PrintBatch, [this] { OnPrintBatch(); });
    OnCommand(Cmd::PrintAnswerSheets, [this] { OnPrintAnswerSheets(); },
              [this](CCmdUI& ui) { ui.Enable(dynamic_cast<CQdIdxDoc*>(ActiveDocument()) != nullptr); });
    OnCommand(Cmd::GradeScannedSheets, [this] { OnGradeScannedSheets(); },
              [this](CCmdUI& ui) { ui.Enable(dynamic_cast<CQdIdxDoc*>(ActiveDocument()) != nullptr); });
    OnCommand(Cmd::FilePrintPreview, [this] { OnFilePrint(true); }, canPrint);
    for (int id = Cmd::FileMru1; id <= Cmd::FileMru4; ++id)
        OnCommand(
            id, [this, id] { OnOpenRecentFile(id - Cmd::FileMru1); },
            [this, id](CCmdUI& ui) { ui.Enable(id - Cmd::FileMru1 < int(m_recentFiles.Items().size())); });
    const auto largeCheck = [this](CCmdUI& ui) { ui.SetCheck(m_bLargeToolBar); };
    OnCommand(Cmd::LargeButtons, [this] { OnLargeButtons(); }, largeCheck);
    OnCommand(Cmd::IdxLargeButtons, [this] { OnLargeButtons(); }, largeCheck);
    OnCommand(Cmd::AppAbout, [this] {
        CAboutDialog dlg(m_pMainFrame.get());
        dlg.exec();
    });
    OnCommand(Cmd::AppExit, [this] {
        if (m_pMainFrame) m_pMainFrame->close();
    });
    OnCommand(Cmd::HelpIndex, [this] { OnHelp(QStringLiteral("contents")); });
    OnCommand(Cmd::DefaultHelp, [this] { OnHelp(QStringLiteral("contents")); });
    OnCommand(Cmd::HelpUsing, [this] { OnHelp(QStringLiteral("using-help")); });
    OnCommand(Cmd::Help, [this] { OnHelp(ContextHelpTopic()); });
    OnCommand(Cmd::ContextHelp, [] { QWhatsThis::enterWhatsThisMode(); });
}

void CQdApp::OnFileNew()
{
    CDocTemplate* tmpl = m_pDocManager->GetTemplate(0);
    const QString chosen = m_pDocManager->FileChooser().GetSavePath(
        m_pMainFrame.get(), QStringLiteral("New Test Name"), tmpl->GetDocString(CDocTemplate::FilterName),
        tmpl->GetDocString(CDocTemplate::FilterExt), QString());
    if (chosen.isEmpty()) return;
    const std::string path = DocPaths::NormalisePath(chosen.toStdString());
    CQdDocument* open = m_pDocManager->FindOpenDocument(path, 0);
    const ShellRules::NewTestResult made = ShellRules::CreateNewTest(path, open != nullptr);
    if (made == ShellRules::NewTestResult::kOpen) m_pDocManager->ActivateDocument(*open);
    if (made != ShellRules::NewTestResult::kCreated) return;
    // A new test prints at once, on the program's two default fonts.
    if (auto* test = dynamic_cast<CQdIdxDoc*>(tmpl->OpenDocumentFile(path))) test->ApplyNewTestFonts();
}

void CQdApp::OnFileOpen()
{
    const CDocTemplate* tmpl = m_pDocManager->GetTemplate(0);
    const QString chosen = m_pDocManager->FileChooser().GetOpenPath(m_pMainFrame.get(), QStringLiteral("Open"),
                                                                    tmpl->GetDocString(CDocTemplate::FilterName));
    if (!chosen.isEmpty()) OpenDocumentFile(chosen.toStdString());
}

void CQdApp::OnOpenRecentFile(int index)
{
    if (index < 0 || index >= int(m_recentFiles.Items().size())) return;
    const std::string path = m_recentFiles.Items()[size_t(index)];
    // An entry that no longer opens leaves the list, as it always did.
    if (!OpenDocumentFile(path)) {
        m_recentFiles.Remove(index);
        m_pMainFrame->SetRecentFiles(m_recentFiles.Items());
    }
}

void CQdApp::OnLargeButtons()
{
    m_bLargeToolBar = !m_bLargeToolBar;
    m_profile.SetString(kOptions, kLargeToolBar, std::to_string(m_bLargeToolBar ? 1 : 0));
    m_profile.Flush();
    QdMessage("The tool bar size will change the next time you start Quindale", MsgIcon::Information);
}

bool CQdApp::QueryClose()
{
    if (!m_pDocManager->SaveAllModified()) return false;
    m_pDocManager->CloseAllDocuments();
    // A help window left open would keep the program running.
    if (m_pHelp) m_pHelp->close();
    return true;
}

CQdDocument* CQdApp::ActiveDocument() const
{
    const CView* view = m_pMainFrame ? m_pMainFrame->ActiveView() : nullptr;
    return view ? view->GetDocument() : nullptr;
}

QPrinter& CQdApp::Printer()
{
    if (!m_pPrinter) m_pPrinter = PrinterFactory::MakePrinter();
    return *m_pPrinter;
}

CView* CQdApp::PrintableView() const
{
    CView* view = m_pMainFrame ? m_pMainFrame->ActiveView() : nullptr;
    if (!view || view->CanPrint()) return view;
    // A section window prints its test.
    const auto* section = dynamic_cast<const CQdSectionDoc*>(view->GetDocument());
    const auto* test = section ? dynamic_cast<const CQdIdxDoc*>(section->GetOwner()) : nullptr;
    const CDocTemplate* tmpl = m_pDocManager->GetTemplate(0);
    const CMdiChildFrame* frame = test && tmpl ? tmpl->GetFrame(test) : nullptr;
    return frame ? frame->View() : nullptr;
}

void CQdApp::OnFilePrint(bool preview)
{
    CView* view = PrintableView();
    if (!view) return;
    if (preview)
        CPrintController::Preview(*view, Printer(), m_pMainFrame.get());
    else
        CPrintController::Print(*view, Printer(), m_pMainFrame.get(), false);
}

bool CQdApp::ConfirmBatchCheck(const std::string& dir, const std::vector<std::string>& tests)
{
    std::vector<PrintFinding> findings;
    {
        CWaitCursor wait;
        for (const std::string& name : tests) {
            CQdIdxDoc test;
            if (!test.OnOpenDocument(dir + name)) continue;
            for (PrintFinding f : CheckTestForPrinting(test)) {
                f.strSectionTitle = name + ": " + f.strSectionTitle;
                findings.push_back(std::move(f));
            }
        }
    }
    if (findings.empty()) return true;
    CPrintCheckDlg dlg(std::move(findings), CPrintCheckDlg::kBeforeBatch, m_pMainFrame.get());
    return dlg.exec() == QDialog::Accepted;
}

// Print Batch on the program's printer: the page setup dialog for the
// shared heading, the print check, and each test printed from its window.
class CQdApp::CBatchPrinter : public IBatchPrinter {
public:
    explicit CBatchPrinter(CQdApp& app) : m_app(app) {}

    void BeforeSharing(const std::string& dir, const std::string& firstIndex, BatchPrintOrder& order) override
    {
        // One page setup for the whole batch, kept in the first test's
        // heading file.
        CQdIdxDoc shared;
        shared.SetNameAndDirectory(firstIndex.substr(0, firstIndex.rfind('.')), dir);
        shared.ReadHeadingFile();
        CPageSetupDlg dlg(&shared, m_app.m_pMainFrame.get());
        dlg.LoadFrom(shared.GetPageSetup());
        dlg.m_bHideTitle = true;
        dlg.m_nIdDigits = StudentNumberDigits(m_app.m_profile);
        dlg.m_bOfferAnswerSheets = true;
        dlg.m_bKeyLabel = CPageSetupDlg::KeyLabelSetting(&m_app.m_profile);
        if (dlg.exec() != QDialog::Accepted) return;
        PageSetup ps = shared.GetPageSetup();
        dlg.StoreTo(ps);
        shared.SetPageSetup(ps);
        // A link named like the heading file goes; its target stays.
        std::string error;
        if (BatchFiles::ReplaceLink(shared.GetBasePath() + ".hed", &error)) shared.WriteHeadingFile();
        else QdMessage("Unable to open Page Setup file for write\n" + error, MsgIcon::Stop);
        if (dlg.m_nIdDigits != StudentNumberDigits(m_app.m_profile))
            SetStudentNumberDigits(m_app.m_profile, dlg.m_nIdDigits);
        order.bSheets = dlg.m_bAnswerSheets;
        CPageSetupDlg::StoreKeyLabelSetting(&m_app.m_profile, dlg.m_bKeyLabel);
    }

    bool ConfirmTests(const std::string& dir, const std::vector<std::string>& tests) override
    {
        return m_app.ConfirmBatchCheck(dir, tests);
    }

    bool Print(const BatchPrintJob& job) override
    {
        if (job.kind == BatchPrintJob::kAnswerSheet) {
            // A test that did not open has no sheet either.
            if (!m_bOpened) return false;
            SheetOptions options;
            options.nIdDigits = StudentNumberDigits(m_app.m_profile);
            return SheetPrinting::PrintBatchSheet(m_app.Printer(), job.strDir, job.strIndex, options);
        }
        auto* test = dynamic_cast<CQdIdxDoc*>(m_app.OpenDocumentFile(job.strDir + job.strIndex));
        m_bOpened = test != nullptr;
        if (!test) return false;
        // Printed on the default printer without the dialog (a PDF beside
        // the test where no printer is installed), then closed.
        test->m_bPrintDirect = true;
        m_app.m_pMainFrame->RouteCommand(Cmd::FilePrint);
        m_app.m_pMainFrame->RouteCommand(Cmd::FileClose);
        return true;
    }

private:
    CQdApp& m_app;
    bool m_bOpened = false;
};

void CQdApp::OnPrintBatch()
{
    const QString chosen = m_pDocManager->FileChooser().GetDirectoryPath(m_pMainFrame.get(),
                                                                         QStringLiteral("Batch Test Path"));
    if (chosen.isEmpty()) return;
    std::string dir = chosen.toStdString();
    if (dir.back() != '/') dir += '/';

    CBatchPrinter printer(*this);
    const BatchPrintResult result = RunBatchPrint(dir, BatchPrintOrder(), printer);
    if (result == BatchPrintResult::kNoTests || result == BatchPrintResult::kDeclined) return;
    QApplication::beep();
    // Without a printer the pages are files: say where they are.
    if (PrinterFactory::HasInstalledPrinter())
        QdMessage("Printing is complete", MsgIcon::Information);
    else
        QdMessage("Printing is complete\n\nThe PDF files are in " + dir, MsgIcon::Information);
}

void CQdApp::OnPrintAnswerSheets()
{
    const auto* doc = dynamic_cast<CQdIdxDoc*>(ActiveDocument());
    if (!doc) return;
    CSheetDialog dlg(*doc, Printer(), m_pDocManager->FileChooser(), StudentNumberDigits(m_profile),
                     m_pMainFrame.get());
    dlg.exec();
}

void CQdApp::OnGradeScannedSheets()
{
    const auto* doc = dynamic_cast<CQdIdxDoc*>(ActiveDocument());
    if (!doc) return;
    // A new grading takes the sheets as they print now: the program's
    // student number digits, the other options' defaults, the printer's paper.
    SheetOptions options;
    options.nIdDigits = StudentNumberDigits(m_profile);
    const QSizeF paper = Printer().pageLayout().pageSize().sizePoints();
    CGradingWindow* window = CGradingWindow::Start(*doc, options, paper.width(), paper.height(),
                                                   m_pDocManager->FileChooser(), m_pMainFrame.get());
    if (!window) return;
    window->show();
    if (window->Session().File().pages.empty()) window->OnAddScans();
}

void CQdApp::OnPrinterSetup()
{
    // The printer and paper chosen here serve the rest of this run.
    QPrintDialog dlg(&Printer(), m_pMainFrame.get());
    dlg.setWindowTitle(QStringLiteral("Printer Setup"));
    dlg.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    dlg.exec();
}

QString CQdApp::ContextHelpTopic() const
{
    const CMdiChildFrame* frame = m_pMainFrame ? m_pMainFrame->ActiveChild() : nullptr;
    if (!frame) return QStringLiteral("contents");
    return frame->GetMenuKind() == MenuKind::Index ? QStringLiteral("test-window")
                                                   : QStringLiteral("writing-questions");
}

void CQdApp::OnHelp(const QString& anchor)
{
    if (!m_pHelp) m_pHelp = new CHelpWindow(m_pMainFrame.get());
    if (!m_pHelp->ShowTopic(m_strHelpFile, anchor)) QdMessage("Failed to launch help.", MsgIcon::Exclamation);
}
