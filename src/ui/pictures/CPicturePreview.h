#pragma once
#include <QDateTime>
#include <QLabel>

#include <functional>
#include <string>

class CSectionEdit;

// A small picture beside a question's text in a section window: the file
// its reference names, fitted into a square at the field's right edge, the
// text wrapping before it. It follows the field's text, so it changes when
// the reference does (typed, loaded or set by Edit/Insert Bitmap), and it
// is hidden while the text holds no well-formed reference. A path that
// names no file here is looked for beside the test, as printing does.
class CPicturePreview : public QLabel {
    Q_OBJECT
public:
    // `testDir`: the directory of the section's test.
    CPicturePreview(CSectionEdit* field, std::function<std::string()> testDir);

    // The path shown ("" when hidden) and whether its picture could be read.
    const QString& Path() const { return m_strPath; }
    bool HasPicture() const { return m_bHasPicture; }

    // Reads the field's reference again and reloads the picture when the
    // reference or the file changed.
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    void ShowPicture();

    CSectionEdit* m_pField;
    std::function<std::string()> m_testDir;
    QString m_strPath;
    QString m_strScale;
    QDateTime m_fileTime;
    qint64 m_nFileSize = -1;
    QImage m_image;
    bool m_bHasPicture = false;
};
