#pragma once
#include <QDialog>
#include <QPushButton>

// The program icon at double size in a framed box with a drop shadow.
class CSplashIconButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kShadow = 4;
    explicit CSplashIconButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The start-up window: no caption, centred over the main window, removed
// by the application at the first idle moment after its minimum time.
class CSplashDialog : public QDialog {
    Q_OBJECT
public:
    explicit CSplashDialog(QWidget* owner);
    CSplashIconButton* IconButton() const { return m_pIcon; }
    // Shows the window centred over its owner and paints it at once.
    void ShowNow();

private:
    CSplashIconButton* m_pIcon;
};
