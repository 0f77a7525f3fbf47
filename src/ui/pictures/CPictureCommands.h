#pragma once
#include <QObject>

#include "core/pictures/PictureReferenceEdit.h"

#include <functional>
#include <string>

class CSectionView;
class CSectionEdit;
class IFileChooser;
class IProgramRunner;

// What the picture commands need from the program around the window.
struct PictureServices {
    std::function<IFileChooser&()> chooser;
    // The profile's "Options"/"PaintProgram" ("" when not set).
    std::function<std::string()> paintProgram;
    std::function<IProgramRunner&()> runner;
};

// The picture commands of a section window, Edit/Insert Bitmap and Bitmap,
// and the previews beside its question fields. They act on the question
// field of the current row, as the window shows it.
class CPictureCommands : public QObject, private IPictureEditDialogs {
    Q_OBJECT
public:
    CPictureCommands(CSectionView& view, PictureServices services);

    // Gives the window the commands and previews when its questions take
    // pictures (every type but Matching); null otherwise.
    static CPictureCommands* Attach(CSectionView& view, PictureServices services);

    void OnEditInsertBitmap();
    void OnBitmap();

private:
    std::optional<std::string> ChooseBitmapFile(const std::string& oldPath) override;
    std::optional<std::string> AskScale(const std::string& oldScale) override;
    // The current row's question field, or null when it holds no question
    // that can be typed into.
    CSectionEdit* CurrentQuestionField() const;
    // Where an old test's pictures are looked for.
    std::string TestDir() const;

    CSectionView& m_view;
    PictureServices m_services;
};
