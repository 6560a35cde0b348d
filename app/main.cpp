// tavro: the program takes no command line; it starts into its main window.
#include "link/ostrel/BibliothequeOstrel.h"
#include "mainwindow/MainScreen.h"
#include "platform/ui/QtUi.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::QtUi qt;
    ui::InstalleUi(&qt);
    liaison::Ostrel().setReporter([](const QString& message) { ui::Ui().MsgBox(message); });

    mainwindow::MainScreen fenetre(mainwindow::VraisDialogues());
    ui::Ui().ChangeProprietaire(&fenetre);
    fenetre.Form_Load();
    fenetre.show();
    const int code = app.exec();
    ui::InstalleUi(nullptr);
    return code;
}
