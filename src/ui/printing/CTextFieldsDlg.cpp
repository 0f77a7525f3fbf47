#include "ui/printing/CTextFieldsDlg.h"
#include "ui/framework/OkCancelButtons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ui/framework/DialogText.h"

CTextFieldsDlg::CTextFieldsDlg(const QString& caption, std::vector<Field> fields, int editChars, QWidget* parent)
    : QDialog(parent), m_fields(std::move(fields))
{
    setWindowTitle(caption);
    auto* form = new QFormLayout;
    for (const Field& f : m_fields) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(f.nId));
        if (f.nMaxChars >= 0) edit->setMaxLength(f.nMaxChars);
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * editChars);
        form->addRow(QString::fromLatin1(f.pszLabel), edit);
        m_edits.push_back(edit);
    }
    QDialogButtonBox* buttons = MakeOkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLineEdit* CTextFieldsDlg::Edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }

void CTextFieldsDlg::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        for (size_t i = 0; i < m_edits.size(); ++i) m_edits[i]->setText(DialogText::ToWidget(Text(i)));
    QDialog::showEvent(event);
}

void CTextFieldsDlg::accept()
{
    // All fields are checked before any is stored; the first refused one
    // keeps the dialog open with the focus on it.
    std::vector<std::string> texts(m_edits.size());
    for (size_t i = 0; i < m_edits.size(); ++i) {
        if (!DialogText::FromWidget(m_edits[i]->text(), m_fields[i].nMaxChars, texts[i])) {
            m_edits[i]->setFocus();
            m_edits[i]->selectAll();
            return;
        }
    }
    for (size_t i = 0; i < texts.size(); ++i) Text(i) = texts[i];
    QDialog::accept();
}
