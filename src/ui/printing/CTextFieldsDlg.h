#pragma once
#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;

// A dialog of labelled one-line texts, each bound to a string of the
// derived dialog: filled when it opens, checked and stored on OK.
class CTextFieldsDlg : public QDialog {
    Q_OBJECT
public:
    struct Field {
        int nId;
        const char* pszLabel;
        int nMaxChars; // -1: no limit
    };

    QLineEdit* Edit(int id) const;
    void accept() override;

protected:
    CTextFieldsDlg(const QString& caption, std::vector<Field> fields, int editChars, QWidget* parent);
    // The string field `index` is bound to.
    virtual std::string& Text(size_t index) = 0;
    void showEvent(QShowEvent* event) override;

private:
    std::vector<Field> m_fields;
    std::vector<QLineEdit*> m_edits;
};
