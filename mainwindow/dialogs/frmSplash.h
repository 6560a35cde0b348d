#pragma once
// The splash window: the splash picture, closed by the first of its timer's tick, a
// click on the picture or a key press. Shown without blocking; the caller starts its
// timer with closeAfter. It deletes itself when it closes.
#include <QWidget>

class QLabel;
class QTimer;

namespace mainwindow {

class frmSplash : public QWidget {
public:
    frmSplash();

    // Starts the timer that closes the splash after ms; it waits for this call.
    void closeAfter(int ms);

    void Form_KeyPress();
    void Image1_Click();
    void Timer1_Timer();
    void FermeSplash();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* Image1;
    QTimer* Timer1; // stopped until closeAfter starts it
};

} // namespace mainwindow
