#include "ui/sections/CSectionEdit.h"

#include "core/common/Cp1252.h"
#include "core/sections/FormatCodes.h"
#include "core/sections/QuestionMarkup.h"
#include "ui/framework/DialogText.h"
#include "ui/framework/MenuTables.h"

#include <QHelpEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QMimeData>
#include <QTextBlock>

CSectionEdit::CSectionEdit(QWidget* parent, Keys keys) : QPlainTextEdit(parent), m_keys(keys)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_bSetting) emit edited();
    });
}

bool CSectionEdit::GetBytes(std::string& bytes) const
{
    // The raw text keeps non-breaking spaces, which plain text would turn
    // into blanks; the field never holds a line break of its own.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
    if (!DialogText::FromWidget(text, -1, bytes)) return false;
    bytes = LineBreaksAsCode(bytes);
    return true;
}

void CSectionEdit::SetBytes(const std::string& bytes)
{
    m_bSetting = true;
    setPlainText(DialogText::ToWidget(bytes));
    m_bSetting = false;
    SetModified(false);
}

void CSectionEdit::SetReadOnly(bool readOnly)
{
    setReadOnly(readOnly);
    // A style sheet, as the program's dialog colours are one too.
    setStyleSheet(readOnly ? QStringLiteral("QPlainTextEdit { background: palette(window); }") : QString());
}

bool CSectionEdit::IsModified() const { return document()->isModified(); }
void CSectionEdit::SetModified(bool modified) { document()->setModified(modified); }

int CSectionEdit::Length() const { return document()->characterCount() - 1; }

bool CSectionEdit::AcceptEntry(const QString& typed, std::string& bytes)
{
    if (isReadOnly()) return false;
    if (!DialogText::FromWidget(typed, -1, bytes)) return false;
    bytes = LineBreaksAsCode(bytes);
    const QTextCursor cursor = textCursor();
    const size_t selected = size_t(cursor.selectionEnd() - cursor.selectionStart());
    return DialogText::CheckLength(size_t(Length()) - selected + bytes.size(), int(kMaxTextLength));
}

bool CSectionEdit::ReplaceSelection(const std::string& bytes)
{
    std::string checked;
    if (!AcceptEntry(DialogText::ToWidget(bytes), checked)) return false;
    textCursor().insertText(DialogText::ToWidget(checked));
    return true;
}

void CSectionEdit::WrapSelection(const std::string& code)
{
    std::string text;
    if (isReadOnly() || !GetBytes(text)) return;
    const QTextCursor cursor = textCursor();
    const auto wrapped = WrapSelectionInCode(text, size_t(cursor.selectionStart()), size_t(cursor.selectionEnd()), code);
    if (wrapped) ReplaceSelection(*wrapped);
}

void CSectionEdit::RemoveSelection()
{
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
}

bool CSectionEdit::IsAccelerator(const QKeyEvent& key) const
{
    const QKeySequence pressed(key.keyCombination());
    for (const AccelRow& row : AccelTable())
        if (QKeySequence(QString::fromLatin1(row.key)) == pressed) return true;
    return false;
}

int CSectionEdit::CodeInsideWordAt(int position) const
{
    std::string bytes;
    if (!Cp1252::FromUtf8(toPlainText().toStdString(), bytes)) return -1;
    for (size_t start : FindCodesInsideWords(bytes))
        if (position >= int(start) && position <= int(start) + 5) return int(start);
    return -1;
}

bool CSectionEdit::MendCodeAt(int position)
{
    const int start = CodeInsideWordAt(position);
    if (start < 0 || isReadOnly()) return false;
    QTextCursor cursor = textCursor();
    cursor.setPosition(start);
    setTextCursor(cursor);
    return ReplaceSelection(kCodeEnd);
}

bool CSectionEdit::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPoint inside = viewport()->mapFrom(this, help->pos());
        if (CodeInsideWordAt(cursorForPosition(inside).position()) >= 0) {
            QToolTip::showText(help->globalPos(),
                               QStringLiteral("This code stands inside a word, so it changes nothing on paper.\n"
                                              "Right-click it and choose \"Make the code work\" to put {!e!} in front."),
                               this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride && m_keys == Keys::YieldToAccelerators) {
        auto* key = static_cast<QKeyEvent*>(event);
        // PageUp and PageDown with any modifier belong to the window and
        // the workspace around it, not to scrolling inside one field.
        if (IsAccelerator(*key) || key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) {
            event->ignore();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void CSectionEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (m_keys == Keys::YieldToAccelerators && (key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        event->ignore();
        return;
    }
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && plain) {
        ReplaceSelection(LineBreakInsertion());
        return;
    }
    const QString text = event->text();
    if (plain && !text.isEmpty() && text.at(0).isPrint()) {
        std::string bytes;
        if (!AcceptEntry(text, bytes)) return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CSectionEdit::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    emit focusEntered();
}

void CSectionEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    emit focusLeft(event->reason());
}

void CSectionEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) return;
    std::string bytes;
    if (AcceptEntry(source->text(), bytes)) textCursor().insertText(DialogText::ToWidget(bytes));
}

void CSectionEdit::inputMethodEvent(QInputMethodEvent* event)
{
    std::string bytes;
    if (!event->commitString().isEmpty() && !AcceptEntry(event->commitString(), bytes)) {
        QInputMethodEvent refused(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&refused);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}
