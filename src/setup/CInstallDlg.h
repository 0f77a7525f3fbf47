#pragma once
#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The installer's one dialog: where from, where to, whether to add the
// menu entries. Install runs the installation and ends the dialog with 1
// on success, 0 on failure; Exit ends it with 1.
class CInstallDlg : public QDialog {
    Q_OBJECT
public:
    enum {
        kDialogId = 101,
        kInstallId = 101,
        kExitId = 102,
        kSourcePathId = 103,
        kAddIconsId = 105,
        kInstallPathId = 106,
    };

    // `sourcePath` is the Source Path text, `places` the Install Path
    // items, `manifestPath` where the list of installed files is kept.
    CInstallDlg(const std::string& sourcePath, const std::vector<std::string>& places,
                const std::string& manifestPath, QWidget* parent = nullptr);

    void OnInstall();
    void OnExit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_pSourcePath;
    QComboBox* m_pInstallPath;
    QCheckBox* m_pAddIcons;
    QPushButton* m_pInstall;
    QPushButton* m_pExit;
    std::string m_strManifestPath;
};
