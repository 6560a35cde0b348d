#pragma once
// The splash window: the splash picture, closed by the first of its timer's tick, a
// click on the picture or a key press. Shown without blocking; the caller sets the
// timer's interval and starts it. It deletes itself when it closes.
#include <QWidget>

class QLabel;
class QTimer;

namespace mainwindow {

class frmSplash : public QWidget {
public:
    frmSplash();

    QLabel* Image1;
    QTimer* Timer1; // stopped until the caller starts it

    void Form_KeyPress();
    void Image1_Click();
    void Timer1_Timer();
    void FermeSplash();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace mainwindow
