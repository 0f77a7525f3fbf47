// The installation dialog with real widgets: its controls, Exit, and an
// installation that succeeds or stops with its notice window up.
#include "SetupFixture.h"

#include "core/common/FileUtil.h"
#include "setup/CInstallDlg.h"
#include "setup/CProgressNotice.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Notes which notice windows are up whenever a message is shown.
class CWindowsAtMessage : public RecordingPrompter {
public:
    MsgAnswer Prompt(const std::string& text, MsgIcon icon, MsgButtons buttons) override
    {
        QStringList shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<CProgressNotice*>(w)) shown << w->objectName();
        windows << shown.join(QLatin1Char(','));
        return RecordingPrompter::Prompt(text, icon, buttons);
    }
    QStringList windows;
};

template <class T>
T* Control(QWidget& dialog, int id)
{
    return dialog.findChild<T*>(QString::number(id));
}

QStringList Lines(QWidget* notice)
{
    QStringList lines;
    for (QLabel* label : notice->findChildren<QLabel*>()) lines << label->text();
    return lines;
}

} // namespace

class TestSetupDialog : public QObject {
    Q_OBJECT
private slots:
    void ShowsItsControls();
    void ExitEndsWithOneAndInstallsNothing();
    void InstallCopiesAndEndsWithOne();
    void AFailureEndsWithZeroWhileTheNoticeIsUp();
    void NoticeWindowsHaveTheirLines();
};

void TestSetupDialog::ShowsItsControls()
{
    CInstallDlg dialog("/media/ann/CDROM", {"/home/ann", "/opt", "/media/ann/USB"}, "");
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Quindale for Windows"));
    QCOMPARE(dialog.objectName(), QStringLiteral("101"));
    auto* source = Control<QLineEdit>(dialog, 103);
    QVERIFY(source && source->isReadOnly());
    QCOMPARE(source->text(), QStringLiteral("/media/ann/CDROM"));
    auto* places = Control<QComboBox>(dialog, 106);
    QVERIFY(places);
    QCOMPARE(places->count(), 3);
    QCOMPARE(places->itemText(2), QStringLiteral("/media/ann/USB"));
    QCOMPARE(places->currentIndex(), 0);
    auto* icons = Control<QCheckBox>(dialog, 105);
    QVERIFY(icons && icons->isChecked());
    QCOMPARE(icons->text(), QStringLiteral("Add icon to Program Manager"));
    auto* install = Control<QPushButton>(dialog, 101);
    QVERIFY(install && install->isDefault());
    QCOMPARE(install->text(), QStringLiteral("Install"));
    QCOMPARE(Control<QPushButton>(dialog, 102)->text(), QStringLiteral("Exit"));
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    QCOMPARE(labels, (QStringList{"Source Path:", "Install Path:", "/quindale"}));

    CInstallDlg nowhere("/media/ann/CDROM", {}, "");
    QVERIFY(!Control<QPushButton>(nowhere, 101)->isEnabled());
    QVERIFY(Control<QPushButton>(nowhere, 102)->isEnabled());
}

void TestSetupDialog::ExitEndsWithOneAndInstallsNothing()
{
    CSetupMachine m;
    CInstallDlg dialog(m.Dist(), {m.Home()}, m.ManifestPath());
    dialog.show();
    QTest::mouseClick(Control<QPushButton>(dialog, 102), Qt::LeftButton);
    QCOMPARE(dialog.result(), 1);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!FileUtil::Exists(m.Target()));
}

void TestSetupDialog::InstallCopiesAndEndsWithOne()
{
    CSetupMachine m;
    CWindowsAtMessage prompter;
    CInstallDlg dialog(m.Dist(), {m.Home()}, m.ManifestPath());
    dialog.show();
    QTest::mouseClick(Control<QPushButton>(dialog, 101), Qt::LeftButton);
    QCOMPARE(dialog.result(), 1);
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"Quindale For Windows has been installed!"});
    QCOMPARE(prompter.windows, QStringList{""}); // the notices are gone by then
    for (const InstallFile& f : InstallFileTable()) QVERIFY(FileUtil::IsRegularFile(m.Target() + "/" + f.name));
    QVERIFY(FileUtil::IsRegularFile(m.DataHome() + "/applications/quindale-for-windows-quindale.desktop"));
    QVERIFY(!QApplication::overrideCursor());
}

void TestSetupDialog::AFailureEndsWithZeroWhileTheNoticeIsUp()
{
    CSetupMachine m;
    FileUtil::RemoveFile(m.Dist() + "/readme.txt");
    CWindowsAtMessage prompter;
    CInstallDlg dialog(m.Dist(), {m.Home()}, m.ManifestPath());
    dialog.show();
    Control<QCheckBox>(dialog, 105)->setChecked(false);
    QTest::mouseClick(Control<QPushButton>(dialog, 101), Qt::LeftButton);
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"File " + m.Dist() + "/readme.txtnot found"});
    QCOMPARE(prompter.windows, QStringList{"103"});
    QVERIFY(FileUtil::IsRegularFile(m.Target() + "/quindale"));
    for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<CProgressNotice*>(w));
    QVERIFY(!QApplication::overrideCursor());
}

void TestSetupDialog::NoticeWindowsHaveTheirLines()
{
    std::unique_ptr<CProgressNotice> copying(CProgressNotice::Create(103, nullptr));
    QCOMPARE(copying->objectName(), QStringLiteral("103"));
    QCOMPARE(Lines(copying.get()), (QStringList{"Installing Quindale for Windows", "Please Wait"}));
    QVERIFY(copying->windowFlags() & Qt::FramelessWindowHint);
    std::unique_ptr<CProgressNotice> closing(CProgressNotice::Create(104, nullptr));
    QCOMPARE(closing->objectName(), QStringLiteral("104"));
    QCOMPARE(Lines(closing.get()), (QStringList{"Waiting for DDE connection to complete", "Select CLOSE if prompted"}));
}

QTEST_MAIN(TestSetupDialog)
#include "tst_setup_dialog.moc"
