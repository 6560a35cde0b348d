/*
 * Builds a fixed-size box from a picture, texts and two buttons, then fills in the product name
 * and version. The constructor lays everything out and calls Form_Load last. OK ends the dialog;
 * the other button tries to launch an external tool and falls back to a message.
 */
#include "mainwindow/dialogs/frmAbout.h"

#include "mainwindow/dialogs/Pictures.h"
#include "platform/ui/UiServices.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

#include <utility>

namespace mainwindow {

// The labels and buttons are created as children of the dialog, which deletes them. NomTavro is
// copied because Form_Load builds the window title and the heading from it.
frmAbout::frmAbout(QWidget* proprietaire, const QString& NomTavro)
    : QDialog(proprietaire, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Image1(new QLabel(this)), lblTitle(new QLabel(this)), lblVersion(new QLabel(this)),
      lblDescription(new QLabel(this)), lblDisclaimer(new QLabel(this)), cmdOK(new QPushButton("OK", this)),
      cmdSysInfo(new QPushButton("&System Info...", this)), NomTavro_(NomTavro)
{
    setObjectName("frmAbout");
    // Each control is named as its member, the name it is looked up by.
    const std::pair<QWidget*, const char*> names[] = {{Image1, "Image1"},
                                                      {lblTitle, "lblTitle"},
                                                      {lblVersion, "lblVersion"},
                                                      {lblDescription, "lblDescription"},
                                                      {lblDisclaimer, "lblDisclaimer"},
                                                      {cmdOK, "cmdOK"},
                                                      {cmdSysInfo, "cmdSysInfo"}};
    for (const auto& [control, name] : names)
        control->setObjectName(name);
    MontreImageProduit(*Image1);
    // Enter presses OK unless another button that can be the default has the focus.
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);

    auto* trait = new QFrame(this);
    trait->setFrameShape(QFrame::HLine);
    trait->setFrameShadow(QFrame::Sunken);

    auto* boutons = new QVBoxLayout;
    boutons->addWidget(cmdOK);
    boutons->addWidget(cmdSysInfo);
    // The picture stands left of the three text rows, the line crosses all three columns below
    // them, and the buttons sit at the bottom right.
    auto* grille = new QGridLayout(this);
    grille->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);
    grille->addWidget(lblTitle, 0, 1);
    grille->addWidget(lblVersion, 1, 1);
    grille->addWidget(lblDescription, 2, 1);
    grille->addWidget(trait, 3, 0, 1, 3);
    grille->addWidget(lblDisclaimer, 4, 0, 1, 2);
    grille->addLayout(boutons, 4, 2);
    grille->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { cmdSysInfo_Click(); });
    Form_Load();
}

void frmAbout::Form_Load()
{
    setWindowTitle("About Norvane " + NomTavro_);
    // Each arg call fills the lowest remaining place marker, so the order matters: 4, 0 and 12
    // give "Version 4.0.12".
    lblVersion->setText(QString("Version %1.%2.%3").arg(kMajeure).arg(kMineure).arg(kRevision));
    lblTitle->setText("Norvane " + NomTavro_);
}

void frmAbout::cmdOK_Click()
{
    accept();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

void frmAbout::StartSysInfo()
{
    // The variable is read at each click. An unset one and an empty one both give an empty string,
    // which skips the launch and goes straight to the message.
    const QString outil = qEnvironmentVariable("TAVRO_SYSINFO");
    // The whole text is taken as the program's name, so a path with spaces needs no quotes. The
    // tool runs detached and outlives this program; a false result means that it could not be
    // started.
    if (outil.isEmpty() || !QProcess::startDetached(outil, {}))
        ui::Ui().MsgBox("System Information Is Unavailable At This Time", ui::Buttons::OK);
}

} // namespace mainwindow
