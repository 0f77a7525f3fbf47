/*
 * Keeps a picture label in step with the reference at the start of a question field's text. Each
 * text change runs Refresh, which parses the reference, finds the file and reloads the image if
 * something differs from the remembered path, scale, time and size. Place then reserves a margin
 * in the field and positions the label, and ShowPicture scales the image into it. A resize of the
 * field repeats just the last two steps.
 */
#include "ui/pictures/CPicturePreview.h"

#include "core/common/Cp1252.h"
#include "core/pictures/PictureFiles.h"
#include "core/sections/QuestionMarkup.h"
#include "ui/framework/DialogText.h"
#include "ui/pictures/PictureImage.h"
#include "ui/sections/CSectionEdit.h"

#include <QEvent>
#include <QFileInfo>
#include <QScrollBar>

namespace {

// The reference's path and scale in the field's text; false without a
// well-formed one.
bool ReferenceOf(const QString& text, QString& path, QString& scale)
{
    // Only the front of the text matters, and it need not convert whole.
    std::string bytes;
    const QString head = text.left(int(kMaxTextLength));
    if (!head.startsWith(QLatin1String("{~")) || !Cp1252::FromUtf8(head.toStdString(), bytes)) return false;
    PictureReference ref;
    if (!ParsePictureReference(bytes, ref)) return false;
    path = DialogText::ToWidget(ref.strPath);
    scale = DialogText::ToWidget(ref.strScale);
    return true;
}

} // namespace

CPicturePreview::CPicturePreview(CSectionEdit* field, std::function<std::string()> testDir)
    : QLabel(field), m_pField(field), m_testDir(std::move(testDir))
{
    setObjectName(QStringLiteral("picturePreview"));
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    hide();
    // Resizes of the field are seen through this filter, since the label gets no event of its own
    // for them.
    field->installEventFilter(this);
    connect(field, &QPlainTextEdit::textChanged, this, &CPicturePreview::Refresh);
    Refresh();
}

void CPicturePreview::Refresh()
{
    QString path, scale;
    if (!ReferenceOf(m_pField->toPlainText(), path, scale)) {
        // Text without a reference comes through here on every keystroke; the test resets the
        // label and the margin once and then leaves them alone.
        if (!isHidden() || !m_strPath.isEmpty()) {
            m_strPath.clear();
            m_image = QImage();
            m_bHasPicture = false;
            hide();
            m_pField->SetPictureMargin(0);
        }
        return;
    }
    const QFileInfo file(QString::fromStdString(FindPictureFile(path.toStdString(), m_testDir())));
    // A missing file is remembered as a null time and size -1, so its later appearance counts as a
    // change at the next Refresh.
    const QDateTime time = file.exists() ? file.lastModified() : QDateTime();
    const qint64 size = file.exists() ? file.size() : -1;
    // Typing after the reference stops here instead of reading the bitmap again. A hidden label
    // goes on, because its image and margin were dropped.
    if (path == m_strPath && scale == m_strScale && time == m_fileTime && size == m_nFileSize && !isHidden()) return;
    m_strPath = path;
    m_strScale = scale;
    m_fileTime = time;
    m_nFileSize = size;
    m_image = ReadPictureImage(file.filePath());
    m_bHasPicture = !m_image.isNull();
    setToolTip(m_bHasPicture ? path + QStringLiteral(" (") + scale + QStringLiteral("%)")
                             : QStringLiteral("Error reading bitmap: ") + path);
    Place();
    show();
}

void CPicturePreview::Place()
{
    // A square as tall as the field, at most a third of its width.
    const int frame = m_pField->frameWidth();
    const QScrollBar* bar = m_pField->verticalScrollBar();
    const int barWidth = bar && bar->isVisible() ? bar->width() : 0;
    // A field 600 wide and 66 tall with a frame of 1 gives min(64, 200) = 64, so the margin is 66
    // and the label's left edge 535 without a scroll bar. A narrow field 90 wide gives 30.
    const int side = std::max(8, std::min(m_pField->height() - 2 * frame, m_pField->width() / 3));
    m_pField->SetPictureMargin(side + 2);
    setGeometry(m_pField->width() - frame - barWidth - side, frame, side, side);
    ShowPicture();
}

void CPicturePreview::ShowPicture()
{
    if (!m_bHasPicture) {
        setPixmap(QPixmap());
        setText(QStringLiteral("?"));
        return;
    }
    const QSize room = contentsRect().size();
    // Only shrinks: 400 by 200 in a room of 62 by 62 becomes 62 by 31, while a smaller picture
    // keeps its size.
    const QImage fitted = m_image.width() > room.width() || m_image.height() > room.height()
                              ? m_image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : m_image;
    setPixmap(QPixmap::fromImage(fitted));
}

bool CPicturePreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pField && event->type() == QEvent::Resize && !isHidden()) Place();
    return QLabel::eventFilter(watched, event);
}
