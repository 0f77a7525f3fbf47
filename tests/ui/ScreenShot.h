#pragma once
// The screenshot slots run under the screenshot scripts (QUINDALE_SHOTS_DIR
// set). Each picture is checked for what it must show before it is saved:
// the window at the size the slot gave it, on the picture and not blank.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QtTest>

// Fails the slot unless `area` of `picture` holds more than one colour;
// then saves the picture as `path`.
inline void SaveShot(const QImage& picture, const QRect& area, const QString& path)
{
    const QRect shown = area.intersected(picture.rect());
    QVERIFY2(!shown.isEmpty(), qPrintable(path + QStringLiteral(": the window is not on the picture")));
    const QRgb first = picture.pixel(shown.topLeft());
    bool varied = false;
    for (int y = shown.top(); y <= shown.bottom() && !varied; ++y)
        for (int x = shown.left(); x <= shown.right() && !varied; ++x) varied = picture.pixel(x, y) != first;
    QVERIFY2(varied, qPrintable(path + QStringLiteral(": blank")));
    QVERIFY2(picture.save(path), qPrintable(path + QStringLiteral(": not saved")));
}

// The screen with `window` on it, `size` large.
inline void ShootScreen(const QWidget* window, const QSize& size, const QString& path)
{
    QVERIFY2(window->isVisible(), qPrintable(path));
    QCOMPARE(window->size(), size);
    SaveShot(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), window->frameGeometry(), path);
}

// A widget alone.
inline void ShootWidget(QWidget* widget, const QString& path)
{
    const QImage picture = widget->grab().toImage();
    QCOMPARE(picture.size(), widget->size() * widget->devicePixelRatio());
    SaveShot(picture, picture.rect(), path);
}
