// tavro: the program takes no command line; it starts into its main window.
#include "link/ostrel/OstrelLibrary.h"
#include "mainwindow/MainScreen.h"
#include "platform/ui/QtUi.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The title of the message boxes that have none of their own. Set as the application
    // name, not the display name, which the window system would add to every window title.
    QApplication::setApplicationName(QStringLiteral("Norvane Tavro"));
    ui::QtUi qt;
    ui::InstalleUi(&qt);
    if (!mainwindow::ConfigUtilisable()) {
        ui::InstalleUi(nullptr);
        return 1;
    }
    loggerlink::Ostrel().setReporter([](const QString& message) { ui::Ui().MsgBox(message); });

    mainwindow::MainScreen fenetre(mainwindow::VraisDialogues());
    ui::Ui().ChangeProprietaire(&fenetre);
    fenetre.Form_Load();
    fenetre.show();
    const int code = app.exec();
    ui::InstalleUi(nullptr);
    return code;
}
