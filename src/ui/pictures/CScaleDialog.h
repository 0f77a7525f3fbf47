#pragma once
#include <QDialog>

#include <string>

class QLineEdit;

// Scale Factor (1061): the printed size of a picture in percent, a whole
// number from 25 to 1000 kept as typed ("50%" too).
class CScaleDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kEditId = 198;

    explicit CScaleDialog(QWidget* parent = nullptr);

    // Set before the dialog runs; the accepted text after OK.
    std::string m_strScale;

    QLineEdit* Edit() const { return m_pEdit; }

    // Shows m_strScale; the dialog comes up over the main window.
    void OnInitDialog();
    // Keeps the dialog open with a message until the scale is acceptable.
    void OnOK();
    void accept() override { OnOK(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_pEdit;
};
