#pragma once
// The main window's activation handler must run when the program's active window
// changes to it: at its first activation, and when the user or the closing of another
// window of the program (a dialog, the chart window) returns to it. It must not run when
// a message box or a file or colour dialog of the UI services closes, nor when the user
// comes back from another application: neither changes which of the program's windows
// is the active one.
//
// Use: ActivationWatcher w(mainWindow, [this] { Form_Activate(); }); keep it as long as
// the window lives. The dialogs of the UI services are marked with markServiceDialog;
// a window of ours that must not count either (none today) can be marked the same way.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace ui {

void markServiceDialog(QWidget* dialog);
// True for a marked dialog and for every window it parents (its own sub-dialogs).
bool isServiceDialog(const QWidget* w);

class ActivationWatcher : public QObject {
public:
    ActivationWatcher(QWidget* form, std::function<void()> onActivate);
    ~ActivationWatcher() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> form_;
    QPointer<QWidget> activeForm_; // the program's last activated window, service dialogs aside
    std::function<void()> onActivate_;
};

} // namespace ui
