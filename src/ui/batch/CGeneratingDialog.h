#pragma once
#include <QDialog>

#include "core/batch/IBatchNotice.h"

// The box without caption that says "Generating Tests" over the test
// window while a batch is made, under the wait cursor; it beeps at the end.
class CGeneratingDialog : public QDialog, public IBatchNotice {
    Q_OBJECT
public:
    static constexpr int kDialogId = 1063;

    explicit CGeneratingDialog(QWidget* owner);
    ~CGeneratingDialog() override;

    void ShowNotice(const std::string& text) override;
    void HideNotice() override;
    void Beep() override;

private:
    QWidget* m_pOwner;
    bool m_bCursor = false;
};
