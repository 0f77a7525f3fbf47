#include "setup/CInstallDlg.h"

#include "setup/CProgressNotice.h"
#include "setup/rules/CInstaller.h"
#include "setup/rules/InstallPlaces.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {

// Shows the notice windows over the dialog while the installer works.
class CNoticeProgress : public IInstallProgress {
public:
    explicit CNoticeProgress(QWidget* parent) : m_pParent(parent) {}
    ~CNoticeProgress() override
    {
        delete m_pCopying;
        delete m_pClosing;
    }
    void ShowCopying(bool bShow) override { Show(m_pCopying, CProgressNotice::kCopyingId, bShow); }
    void ShowClosing(bool bShow) override { Show(m_pClosing, CProgressNotice::kClosingId, bShow); }

private:
    void Show(QPointer<CProgressNotice>& notice, int id, bool bShow)
    {
        delete notice;
        if (!bShow) return;
        notice = CProgressNotice::Create(id, m_pParent);
        notice->ShowNow();
    }

    QWidget* m_pParent;
    QPointer<CProgressNotice> m_pCopying;
    QPointer<CProgressNotice> m_pClosing;
};

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

CInstallDlg::CInstallDlg(const std::string& sourcePath, const std::vector<std::string>& places,
                         const std::string& manifestPath, QWidget* parent)
    : QDialog(parent),
      m_pSourcePath(new QLineEdit(this)),
      m_pInstallPath(new QComboBox(this)),
      m_pAddIcons(new QCheckBox(QStringLiteral("Add icon to Program Manager"), this)),
      m_pInstall(new QPushButton(QStringLiteral("Install"), this)),
      m_pExit(new QPushButton(QStringLiteral("Exit"), this)),
      m_strManifestPath(manifestPath)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Quindale for Windows"));

    m_pSourcePath->setObjectName(QString::number(kSourcePathId));
    m_pSourcePath->setReadOnly(true);
    m_pSourcePath->setText(FromUtf8(sourcePath));
    m_pSourcePath->setMinimumWidth(m_pSourcePath->fontMetrics().averageCharWidth() * 40);

    m_pInstallPath->setObjectName(QString::number(kInstallPathId));
    for (const std::string& place : places) m_pInstallPath->addItem(FromUtf8(place));
    m_pInstallPath->setCurrentIndex(0);

    m_pAddIcons->setObjectName(QString::number(kAddIconsId));
    m_pAddIcons->setChecked(true);

    m_pInstall->setObjectName(QString::number(kInstallId));
    m_pInstall->setDefault(true);
    // Nowhere to install to (no home, nothing writable): only Exit is left.
    m_pInstall->setEnabled(!places.empty());
    m_pExit->setObjectName(QString::number(kExitId));
    connect(m_pInstall, &QPushButton::clicked, this, &CInstallDlg::OnInstall);
    connect(m_pExit, &QPushButton::clicked, this, &CInstallDlg::OnExit);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Source Path:"), this), 0, 0);
    grid->addWidget(m_pSourcePath, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Install Path:"), this), 1, 0);
    grid->addWidget(m_pInstallPath, 1, 1);
    grid->addWidget(new QLabel(QString::fromLatin1(kInstallDirName), this), 1, 2);
    grid->addWidget(m_pAddIcons, 2, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pInstall);
    buttons->addWidget(m_pExit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CInstallDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the screen rather than over the empty frame behind it.
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void CInstallDlg::OnInstall()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    {
        CNoticeProgress progress(this);
        CInstaller installer(m_strManifestPath, progress);
        ok = installer.Install(m_pSourcePath->text().toStdString(), m_pInstallPath->currentText().toStdString(),
                               m_pAddIcons->isChecked());
    }
    QApplication::restoreOverrideCursor();
    done(ok ? 1 : 0);
}

void CInstallDlg::OnExit()
{
    done(1);
}
