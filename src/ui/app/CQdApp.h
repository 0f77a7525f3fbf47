#pragma once
#include <QObject>
#include <QStringList>

#include "ui/framework/CCmdTarget.h"
#include "ui/framework/CMainFrame.h"
#include "core/shell/CProfile.h"
#include "core/shell/CRecentFileList.h"
#include "core/testindex/CSectionListCommands.h"
#include "ui/app/SectionTemplates.h"
#include "ui/pictures/CQtProgramRunner.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDocManager;
class CHelpWindow;
class CView;
class CQdDocument;
class CQdSectionDoc;
class CSplashDialog;
class CSpellService;
class IClock;
class IFileChooser;
class QPrinter;

// The application object: start-up, the templates, the main window, the
// profile and the application-wide commands. It is a plain object so that
// tests can build one with their own arguments, profile and clock.
class CQdApp : public QObject, public CCmdTarget, public ISectionDocumentSource, public ICloseQuery {
    Q_OBJECT
public:
    // `args` excludes the program name; `clock` null means the global one.
    CQdApp(QStringList args, std::string profilePath, IClock* clock = nullptr);
    ~CQdApp() override;

    // QUINDALE_INI, else $XDG_CONFIG_HOME/quindale/quindale.ini.
    static std::string DefaultProfilePath();
    // The help file beside the program.
    static QString DefaultHelpFilePath();

    void SetStartMinimised(bool minimised) { m_bStartMinimised = minimised; }
    // The start-up sequence; false ends the program.
    bool InitInstance();
    // Writes the recent-file list back to the profile.
    int ExitInstance();
    // Idle work; true while more idle calls are wanted.
    bool OnIdle(long count);

    // The open rule: only index paths, then open or activate.
    CQdDocument* OpenDocumentFile(const std::string& path);
    void AddToRecentFileList(const std::string& path);
    // The open section document of that file (brought forward), or a new
    // one in its window.
    CQdSectionDoc* OpenSectionDocument(const std::string& path, SectionType type) override;
    bool CanOpenSectionType(SectionType type) const override;
    CQdSectionDoc* FindOpenSectionDocument(const std::string& path, SectionType type) override;
    void ShowQuestion(CQdSectionDoc& doc, int record) override;

    // The program's end: every save question, then every window closes.
    bool QueryClose() override;

    void OnFileNew();
    void OnFileOpen();
    void OnLargeButtons();
    void OnHelp(const QString& anchor);

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    CDocManager& DocManager() const { return *m_pDocManager; }
    CProfile& Profile() { return m_profile; }
    const CRecentFileList& RecentFiles() const { return m_recentFiles; }
    bool IsLargeToolBar() const { return m_bLargeToolBar; }
    CSplashDialog* SplashWindow() const { return m_pSplash.get(); }
    CHelpWindow* HelpWindow() const { return m_pHelp; }
    void SetFileChooser(IFileChooser* chooser);
    // How the paint program is found and started; null: QProcess.
    void SetProgramRunner(IProgramRunner* runner);
    // The printer and paper of this run: Printer Setup's choice, used by
    // every print job.
    QPrinter& Printer();
    void SetHelpFilePath(const QString& path) { m_strHelpFile = path; }
    // The word list of Check Spelling and the underlining.
    CSpellService& Spelling() const { return *m_pSpelling; }

private:
    void RegisterCommands();
    void RegisterTemplates();
    SectionWindowServices SectionServices();
    void ApplyDialogColours();
    void WatchIdle();
    void OnOpenRecentFile(int index);
    void OnPrinterSetup();
    void OnFilePrint(bool preview);
    void OnPrintBatch();
    class CBatchPrinter;
    void OnPrintAnswerSheets();
    void OnGradeScannedSheets();
    // The check of every batch test before Print Batch: true to print.
    bool ConfirmBatchCheck(const std::string& dir, const std::vector<std::string>& tests);
    CQdDocument* ActiveDocument() const;
    // The view whose test Print prints: the active one, or a section
    // window's test; null when there is none.
    CView* PrintableView() const;
    QString ContextHelpTopic() const;

    QStringList m_args;
    CProfile m_profile;
    const IClock* m_pClock;
    CRecentFileList m_recentFiles;
    std::unique_ptr<CDocManager> m_pDocManager;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<CSplashDialog> m_pSplash;
    std::unique_ptr<QPrinter> m_pPrinter;
    std::unique_ptr<CSpellService> m_pSpelling;
    CQtProgramRunner m_qtProgramRunner;
    IProgramRunner* m_pProgramRunner = &m_qtProgramRunner;
    CHelpWindow* m_pHelp = nullptr;
    QString m_strHelpFile;
    uint32_t m_nSplashStart = 0;
    bool m_bLargeToolBar = false;
    bool m_bStartMinimised = false;
    bool m_bWakeScheduled = false;
    long m_nIdleCount = 0;
    QMetaObject::Connection m_idleConnection;
};
