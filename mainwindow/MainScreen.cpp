/*
 * Builds the main window from its own controls and three panels, connects them to their handlers
 * and governs how the window closes. Quitting or closing while Occupation is held cancels the
 * operation and sets fermetureDemandee_. The end of the hold then calls FermeSiDemande, which
 * closes again, and closeEvent goes through to shut the link and the other visible windows.
 */
#include "mainwindow/MainScreen.h"

#include "foundation/ConfigFile.h"
#include "foundation/UserNumber.h"
#include "mainwindow/GuardedConnection.h"
#include "mainwindow/dialogs/Pictures.h"
#include "platform/ui/ActivationWatcher.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UiServices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QSignalBlocker>
#include <utility>

namespace mainwindow {

// The build steps follow design order because they fill Registre, which the language change walks
// in that order. CreeMenus must precede the fixed height, which includes the menu bar's size hint,
// and ConnecteControles needs the controls and panneau_ to exist.
MainScreen::MainScreen(MainScreenDialogs& dialogues, loggerlink::UsbAccess& usb)
    : Usb(Etat, ui::PlainMessage, usb),
      Commandes(
          Usb, Etat, [this](const QString& cle) { return T(cle); }, ui::UiClock()),
      dialogues_(dialogues)
{
    setWindowTitle(QStringLiteral("Norvane K508FPT Tavro"));
    setWindowIcon(QIcon(ImageSplash()));
    // Fixed single border with a minimise box and no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto* zone = new QWidget(this);
    CreeCommandes(zone);
    cadre_ = new DeviceFrame(zone, Registre, T);
    CreeResume(zone);
    panneau_ = new SettingsPanel(zone, Registre, Etat, Selections, T,
                                 {[this] { Donne_Resume(); }, [this] { SuitSelections(); }});
    strip_ = new ServiceStrip(zone, Registre);
    Image1->setPixmap(ImageSplash());
    setCentralWidget(zone);
    CreeMenus();
    ConnecteControles();
    setFixedHeight(menuBar()->sizeHint().height() + zone->height());
    AppliqueLargeur(kLargeurNormaleTwips);
    activation_ = std::make_unique<ui::ActivationWatcher>(this, [this] { Form_Activate(); });
    // A setting that config.xml could not take does not last: told once, naming the file,
    // once the handler that saved it has ended; the program goes on.
    config::onFirstSaveFailure([this](const QString& chemin) {
        // With this as context, Qt drops the queued call if the window is destroyed before the
        // event loop reaches it.
        QMetaObject::invokeMethod(
            this, [this, chemin] { SignaleReglagesNonEnregistres(chemin); }, Qt::QueuedConnection);
    });
}

MainScreen::~MainScreen()
{
    // The callback captures this, so it must be gone before the window is.
    config::onFirstSaveFailure(nullptr);
}

void MainScreen::SignaleReglagesNonEnregistres(const QString& chemin)
{
    ui::Ui().MsgBox(
        TexteOuCle(QStringLiteral(
            "Les réglages modifiés ne seront pas conservés : impossible d'enregistrer le fichier")) +
            u' ' + chemin,
        ui::Buttons::OK, ui::IconKind::Exclamation, Etat.NomTavro);
}

QString MainScreen::TexteOuCle(const QString& cle) const
{
    const QString texte = T(cle);
    return texte.isEmpty() ? cle : texte;
}

void MainScreen::ConnecteControles()
{
    // The selections that the link and the other windows read follow the lists; this
    // runs before the lists' own handlers.
    connect(ListeLangues, &QComboBox::currentIndexChanged, this, [this] { LangueChoisie(); });
    // A plain connection: Quit has to reach its handler during a hold to cancel the operation, and
    // ConnectGuarded would drop the click.
    connect(Sortir, &QPushButton::clicked, this, [this] { Sortir_Click(); });
    ConnecteLecture();
    ConnectGuarded(Occupation, Lire, this, [this] { Lire_Click(); });
    ConnectGuarded(Occupation, Ecrire, this, [this] { Ecrire_Click(); });
    connect(VoirLesValeurs, &QPushButton::clicked, this, [this] { VoirLesValeurs_Click(); });
    connect(DateDemarrage, &QPushButton::clicked, panneau_, [this] { panneau_->DateDemarrage_Click(); });
    connect(NbMesures, &QLineEdit::textChanged, this, [this] { NbMesures_Change(); });
    ConnecteService();
}

// setText fires textChanged again, so a correction passes through here a second time: 300 becomes
// 255, which is below 256 and stays. Text that doesn't parse is emptied, and emptying an empty box
// fires nothing, so that ends too.
void MainScreen::NbMesures_Change()
{
    // The count goes nowhere: no command carries it.
    const std::optional<double> v = usernumber::parse(NbMesures->text());
    if (!v)
        NbMesures->setText(QString());
    else if (*v >= 256)
        NbMesures->setText(QStringLiteral("255"));
}

void MainScreen::VoirLesValeurs_Click()
{
    dialogues_.Trace(*this);
}

void MainScreen::AfficheTrace()
{
    dialogues_.MontreTrace(*this, QString());
}

void MainScreen::LangueChoisie()
{
    if (Occupation.busy()) {
        // Selections.Langue still holds the language in force, as SuitSelections hasn't run for
        // this choice. The blocker keeps the restored index from calling this handler again.
        const QSignalBlocker bloque(ListeLangues);
        ListeLangues->setCurrentIndex(ListeLangues->findText(Selections.Langue, Qt::MatchExactly));
        return;
    }
    SuitSelections();
    ListeLangues_Click();
}

void MainScreen::SuitSelections()
{
    Selections.Langue = ListeLangues->currentText();
    Selections.FacteurUnite = panneau_->facteurUnite();
}

void MainScreen::Form_Unload()
{
    Usb.UsbClose();
}

void MainScreen::Sortir_Click()
{
    if (Occupation.busy()) {
        DemandeFermeture();
        return;
    }
    Usb.UsbClose();
    close();
}

void MainScreen::DemandeFermeture()
{
    Occupation.requestCancel();
    fermetureDemandee_ = true;
}

// The flag is cleared before close(), so one request closes once and the end of a later hold
// doesn't close the window.
void MainScreen::FermeSiDemande()
{
    if (std::exchange(fermetureDemandee_, false))
        close();
}

void MainScreen::closeEvent(QCloseEvent* event)
{
    if (Occupation.busy()) {
        DemandeFermeture();
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
    // The program ends with its main window, whatever else is still open (a chart
    // window opened without blocking, for one).
    QList<QPointer<QWidget>> autres;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible())
            autres.append(w);
    }
    for (const QPointer<QWidget>& w : autres) {
        if (w) // closing one window may have taken others with it
            w->close();
    }
}

// largeurTwips is the outer width, while setFixedWidth takes the width inside the frame: for 800
// pixels outside and 16 of borders, the inside gets 784.
void MainScreen::AppliqueLargeur(int largeurTwips)
{
    const int decoration = frameGeometry().width() - width();
    setFixedWidth(ui::twipsToPixels(largeurTwips) - decoration);
}

} // namespace mainwindow
