#pragma once
// Acting on a modal dialog from inside its own event loop: a timer polls
// for it, acts once and goes.
#include <QApplication>
#include <QInputDialog>
#include <QTimer>

#include <functional>

// Runs `act` on the modal dialog of type Dialog as soon as it is up (a
// dialog opened from inside another is found the same way).
template <class Dialog>
void WhenModalShows(std::function<void(Dialog*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dlg = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(dlg);
    });
    timer->start();
}

// Picks `item` in the format question as soon as it is up; an empty
// `item` cancels it.
inline void WhenFormatIsAsked(const QString& item)
{
    WhenModalShows<QInputDialog>([item](QInputDialog* dlg) {
        if (item.isEmpty()) {
            dlg->reject();
            return;
        }
        dlg->setTextValue(item);
        dlg->accept();
    });
}
