#pragma once
#include <QPlainTextEdit>

#include <string>

// A text field of a section window or an answer dialog. What it holds can
// always be written to the section file: a character Windows-1252 cannot
// hold is refused as it is typed, pasted or dropped (with a message naming
// it), a line break becomes the line-break code, and the text never grows
// beyond what a section file line carries.
class CSectionEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    // A field of the form lets the program's accelerator keys through
    // (PageUp and PageDown page, Ctrl+A shows the answers); an answer
    // dialog's field keeps its editing keys.
    enum class Keys { Own, YieldToAccelerators };
    explicit CSectionEdit(QWidget* parent = nullptr, Keys keys = Keys::Own);

    // The text as file bytes; false (after a message) when it cannot be one.
    bool GetBytes(std::string& bytes) const;
    // Shows `bytes` and clears the modified flag.
    void SetBytes(const std::string& bytes);
    // Read-only fields (summaries, answer group headers) look it: they
    // take the face colour instead of the white of a field to type in.
    void SetReadOnly(bool readOnly);
    bool IsModified() const;
    void SetModified(bool modified);

    // Puts `bytes` in place of the selection when the field can take them.
    bool ReplaceSelection(const std::string& bytes);
    // Wraps the selection in a style code (a message when nothing is selected).
    void WrapSelection(const std::string& code);
    void RemoveSelection();
    // A formatting code inside a word prints nothing (it is marked like a
    // misspelling): the place of its "{!" when `position` is on one, else -1.
    int CodeInsideWordAt(int position) const;
    // Puts the end code in front of that code, so that it works on paper.
    bool MendCodeAt(int position);
    // Room kept free at the right of the text for a picture preview.
    void SetPictureMargin(int width) { setViewportMargins(0, 0, width, 0); }

signals:
    void focusEntered();
    void focusLeft(Qt::FocusReason reason);
    // The user changed the text.
    void edited();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // The file bytes of `typed`, when it may replace the selection.
    bool AcceptEntry(const QString& typed, std::string& bytes);
    int Length() const;
    bool IsAccelerator(const QKeyEvent& key) const;

    Keys m_keys;
    bool m_bSetting = false;
};
