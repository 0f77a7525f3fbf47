/*
 * Asks for a picture's scale, taking the old value from m_strScale and putting the accepted one
 * back there. Showing the dialog runs OnInitDialog, which fills the edit; OK runs OnOK, which
 * either refuses and keeps the dialog open or stores the text and closes it.
 */
#include "ui/pictures/CScaleDialog.h"

#include "core/common/IPrompter.h"
#include "core/pictures/PictureReferenceEdit.h"
#include "ui/framework/DialogText.h"
#include "ui/framework/CDialogUnits.h"
#include "ui/framework/CentreDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CScaleDialog::CScaleDialog(QWidget* parent) : QDialog(parent), m_pEdit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Scale Factor"));
    setObjectName(QStringLiteral("1061"));
    // Positions are in dialog units derived from the font, so the fixed layout grows with it.
    const CDialogUnits du(font());
    setFixedSize(du.Size(186, 92));
    auto* label = new QLabel(QStringLiteral("Bmp Scale:"), this);
    label->setGeometry(du.Rect(45, 35, 44, 13));
    label->setBuddy(m_pEdit);
    m_pEdit->setObjectName(QString::number(kEditId));
    m_pEdit->setGeometry(du.Rect(90, 35, 25, 13));
    m_pEdit->setMaxLength(kScaleMaxChars);
    auto* percent = new QLabel(QStringLiteral("%"), this);
    percent->setGeometry(du.Rect(120, 35, 10, 13));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    ok->setGeometry(du.Rect(35, 72, 50, 14));
    connect(ok, &QPushButton::clicked, this, &CScaleDialog::OnOK);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    cancel->setGeometry(du.Rect(101, 72, 50, 14));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CScaleDialog::OnInitDialog()
{
    m_pEdit->setText(DialogText::ToWidget(m_strScale));
    m_pEdit->selectAll();
    m_pEdit->setFocus();
    CentreOverMainWindow(this);
}

void CScaleDialog::OnOK()
{
    std::string scale;
    if (!DialogText::FromWidget(m_pEdit->text(), kScaleMaxChars, scale)) {
        m_pEdit->setFocus();
        return;
    }
    if (!IsAcceptableScale(scale)) {
        QdMessage(kBadScale, MsgIcon::Exclamation);
        m_pEdit->setFocus();
        m_pEdit->selectAll();
        return;
    }
    // Reached after both checks have passed, so a refused or cancelled entry leaves the old scale
    // in place.
    m_strScale = scale;
    // The base class is named because this class's accept() calls OnOK, and a plain call would
    // recurse without end.
    QDialog::accept();
}

void CScaleDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    OnInitDialog();
}
