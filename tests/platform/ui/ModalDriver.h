#pragma once
// Drives a modal dialog from inside its own exec(): `act` runs once the dialog is the
// active modal widget. Whatever `act` leaves open is ended shortly after, so a failed
// check can never leave a test blocked in exec().
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace testing_ui {

inline void WhenModal(std::function<void(QWidget*)> act, int attempts = 500)
{
    // The newest call drives what is open from then on: an older call's clean-up must not
    // end the dialog that a later step of the test is driving.
    static int generation = 0;
    const int mine = ++generation;
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act), attempts, mine]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && --attempts > 0)
            return;
        poll->stop();
        poll->deleteLater();
        if (!modal)
            return;
        act(modal);
        QTimer::singleShot(200, [mine] {
            if (mine != generation)
                return;
            while (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->done(QDialog::Rejected);
        });
    });
    poll->start();
}

} // namespace testing_ui
