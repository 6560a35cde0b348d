/*
 * Shows a frameless picture centred on the primary screen until something dismisses it. Timer,
 * click and key press each have their own handler, and all of them end in FermeSplash, which stops
 * the timer and closes the window.
 */
#include "mainwindow/dialogs/frmSplash.h"

#include "mainwindow/dialogs/Pictures.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace mainwindow {

frmSplash::frmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), Image1(new QLabel(this)),
      Timer1(new QTimer(this))
{
    setObjectName("frmSplash");
    // Closing deletes the object, so it has to be created with new, and the caller must not use
    // its pointer after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    Image1->setObjectName("Image1");
    const QPixmap image = ImageSplash();
    Image1->setScaledContents(true);
    Image1->setPixmap(image);
    Image1->installEventFilter(this);
    auto* plein = new QVBoxLayout(this);
    plein->setContentsMargins(0, 0, 0, 0);
    plein->addWidget(Image1);
    resize(image.size());
    // With no primary screen the window keeps its default position.
    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        QRect cadre(QPoint(), image.size());
        cadre.moveCenter(ecran->geometry().center());
        move(cadre.topLeft());
    }
    Timer1->setObjectName("Timer1");
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

// A second call restarts the wait from zero with the new delay.
void frmSplash::closeAfter(int ms)
{
    Timer1->setInterval(ms);
    Timer1->start();
}

void frmSplash::Form_KeyPress()
{
    FermeSplash();
}

void frmSplash::Image1_Click()
{
    FermeSplash();
}

void frmSplash::Timer1_Timer()
{
    FermeSplash();
}

void frmSplash::FermeSplash()
{
    Timer1->stop();
    close();
}

void frmSplash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    activateWindow(); // key presses must reach the splash, not the window behind it
}

void frmSplash::keyPressEvent(QKeyEvent*)
{
    Form_KeyPress();
}

// The label receives the mouse events, so they are caught here. A press on the picture released
// outside it does not count as a click.
bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        Image1->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        Image1_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mainwindow
