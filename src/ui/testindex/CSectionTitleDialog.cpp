/*
 * Builds the one-field title prompt and lets OK close it only when the typed text converts to the
 * form the test file holds, which Title() then returns.
 */
#include "ui/testindex/CSectionTitleDialog.h"
#include "ui/framework/OkCancelButtons.h"

#include "ui/framework/DialogText.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CSectionTitleDialog::CSectionTitleDialog(const std::string& title, QWidget* parent)
    : QDialog(parent), m_pEdit(new QLineEdit(this)), m_strTitle(title)
{
    setWindowTitle(QStringLiteral("Section Title"));
    m_pEdit->setObjectName(QString::number(kEditId));
    m_pEdit->setText(DialogText::ToWidget(title));
    // A longer title is cut to 70 characters here, and a cut drops any selection, so selectAll has
    // to come after it.
    m_pEdit->setMaxLength(kMaxChars);
    m_pEdit->selectAll();
    m_pEdit->setMinimumWidth(m_pEdit->fontMetrics().averageCharWidth() * 50);

    QDialogButtonBox* buttons = MakeOkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pEdit);
    layout->addWidget(buttons);
    setSizeGripEnabled(false);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CSectionTitleDialog::accept()
{
    // The dialog stays up until the text is one a test can hold.
    if (!DialogText::FromWidget(m_pEdit->text(), kMaxChars, m_strTitle)) {
        m_pEdit->setFocus();
        return;
    }
    QDialog::accept();
}
