/*
 * Runs the chart window: it loads one or several recordings into modele_, has graphe_ draw them,
 * and keeps the flow settings and the comment text beside them. CommandOpen_Click, ouvre and
 * Command_Refresh_Click lead to ChargeFichiers, which calls TraceCourbe for each file and then
 * rebuilds the plot and the lists. CommonDialog1.FileName decides whether a load takes one file or
 * several, so it must be set before ChargeFichiers runs. While a file is read, Progression yields
 * to the user interface; ChargementEnCours therefore blocks a second load and postpones closing
 * until the first one ends.
 */
#include "chart/window/Trace.h"

#include "chart/model/ChartTemplate.h"
#include "chart/model/CommentFile.h"
#include "chart/model/FileNumbers.h"
#include "chart/model/RecordingReader.h"
#include "foundation/AnsiTextFile.h"
#include "foundation/DecimalSeparator.h"
#include "foundation/Message.h"
#include "foundation/ProgramFolder.h"
#include "foundation/Rounding.h"
#include "foundation/Windows1252.h"
#include "foundation/XML.h"
#include "foundation/widgets/RemplitListe.h"
#include "platform/ui/DesignFont.h"
#include "platform/ui/DesignTable.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UiServices.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <qcustomplot.h>

#include <chrono>
#include <limits>

namespace chart {

namespace {

// The design: an inner area of 11880 x 8175 twips; the chart at 132, 2880, 11652 x 3996;
// the comment box's top at 7485.
constexpr int kLargeurTwips = 11880;
constexpr int kHauteurTwips = 8175;

// The window-frame colour of the system's colour scheme: black. No palette role of the
// toolkit carries it, and the light texts of the read-out boxes need it dark.
const QColor kCouleurCadreFenetre(0, 0, 0);

// A read-out box: centred green text on the window-frame colour.
void ZoneVerte(QLineEdit* z)
{
    z->setAlignment(Qt::AlignCenter);
    QPalette p = z->palette();
    p.setColor(QPalette::Base, kCouleurCadreFenetre);
    z->setPalette(p);
    Trace::CouleurTexte(z, QColor(0, 255, 0));
}

// config.xml's 16-bit list index: no value for a text that is no number; a missing
// setting reads as 0.
std::optional<int16_t> IndexConfig(const std::optional<QString>& texte)
{
    if (!texte)
        return 0;
    // The text goes to LitNombre as ANSI bytes, the form in which the recording headers are held
    // too.
    const std::optional<double> v = LitNombre(ansi::encodeString(*texte));
    if (!v)
        return std::nullopt;
    return rounding::toWhole<int16_t>(*v);
}

// The full paths of a name from the open dialog, in selection order (FichiersSources).
QStringList Chemins(const QString& nom)
{
    // FichiersSources works on bytes, so the name is encoded for the file system and each result
    // decoded the same way back. std::string carries its length, which keeps the NUL characters
    // between the names.
    QStringList chemins;
    for (const std::string& c : FichiersSources(QFile::encodeName(nom).toStdString()))
        chemins << QFile::decodeName(QByteArray::fromStdString(c));
    return chemins;
}

} // namespace

Trace::Trace(ChartContext contexte, QWidget* parent) : QDialog(parent), contexte_(std::move(contexte))
{
    setObjectName("Trace");
    setWindowTitle("Norvane Tavro");
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // Closing only hides the window; the object stays with its owner, who can show it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    ui::setDesignFont(this);
    CreeControles();
    // Qt holds back the resize event of a window that is not shown yet, so resizeEvent first runs
    // with the margins that Form_Load measures on the next line. Form_Load needs the controls at
    // their design places, hence after CreeControles.
    resize(ui::twipsToPixels(kLargeurTwips), ui::twipsToPixels(kHauteurTwips));
    Form_Load();
}

Trace::~Trace() = default;

void Trace::CreeControles()
{
    // Design order, which is the Tab order: the top row, the analysis frame and the flow
    // frame inside it, the chart and its comment box, then the unused controls of the
    // left column.
    // clang-format off
    const ui::ControlSpec design[] = {
        {Image1, "Image1", nullptr, {132, 120, 1185, 1185}, ""},
        {CommandOpen, "CommandOpen", nullptr, {1440, 120, 1575, 375}, "Open Graphics"},
        {Export, "Export", nullptr, {3120, 120, 1575, 375}, "csv Export", ui::kHidden},
        {EnregistrerSelection, "EnregistrerSelection", nullptr, {4800, 120, 2100, 375},
         "Enregistrer sélection", ui::kHidden},
        {Detruire, "Detruire", nullptr, {7005, 120, 1200, 375}, "Détruire", ui::kHidden},
        {Imprimer, "Imprimer", nullptr, {8310, 120, 1200, 375}, "Imprimer", ui::kHidden},
        {Sortir, "Sortir", nullptr, {10500, 120, 1284, 375}, "Quitter"},
        {Check_advanced, "Check_advanced", nullptr, {1440, 600, 2100, 255}, "Advanced Options"},
        {LabelTemps, "LabelTemps", nullptr, {3660, 600, 900, 255}, "Temps", ui::kHidden},
        {date, "date", nullptr, {4560, 570, 2700, 300}, "", ui::kHidden},
        {LabelPression, "LabelPression", nullptr, {7380, 600, 1400, 255}, "Pression", ui::kHidden},
        {pression, "pression", nullptr, {8800, 570, 1500, 300}, "", ui::kHidden},
        {Frame_advanced, "Frame_advanced", nullptr, {1440, 960, 10344, 1620}, "", ui::kHidden},
        {LabelCurseur, "LabelCurseur", "Frame_advanced", {120, 120, 800, 255}, "Curseur", ui::kHidden},
        {Curseur, "Curseur", "Frame_advanced", {960, 90, 2400, 315}, "", ui::kHidden},
        {PicturePalette, "PicturePalette", "Frame_advanced", {3480, 120, 240, 240}, "", ui::kHidden},
        {Couleurs, "Couleurs", "Frame_advanced", {3780, 90, 2200, 315}, "", ui::kHidden},
        {MinMaxMoy, "MinMaxMoy", "Frame_advanced", {120, 540, 1100, 255}, "Min/Max", ui::kHidden},
        {LabelMin, "LabelMin", "Frame_advanced", {1260, 540, 500, 255}, "Min", ui::kHidden},
        {Min, "Min", "Frame_advanced", {1800, 510, 1000, 300}, "", ui::kHidden},
        {LabelMoyenne, "LabelMoyenne", "Frame_advanced", {2900, 540, 500, 255}, "Moy.", ui::kHidden},
        {Moy, "Moy", "Frame_advanced", {3440, 510, 1000, 300}, "", ui::kHidden},
        {LabelMax, "LabelMax", "Frame_advanced", {4540, 540, 500, 255}, "Max", ui::kHidden},
        {Max, "Max", "Frame_advanced", {5080, 510, 1000, 300}, "", ui::kHidden},
        {LabelLissage, "LabelLissage", "Frame_advanced", {120, 960, 800, 255}, "Lissage", ui::kHidden},
        {Lissage, "Lissage", "Frame_advanced", {960, 960, 2400, 255}, "", ui::kHidden},
        {Marques, "Marques", "Frame_advanced", {3480, 960, 1100, 255}, "Marques", ui::kHidden},
        {Pages, "Pages", "Frame_advanced", {4680, 960, 1000, 255}, "Pages", ui::kHidden},
        {ChartPageNavigator, "ChartPageNavigator", "Frame_advanced", {120, 1260, 3000, 300}, ""},
        {FrameDebit, "FrameDebit", "Frame_advanced", {6200, 30, 4020, 1560}, "Débit"},
        {LabelCoefImpulsion, "LabelCoefImpulsion", "FrameDebit", {120, 300, 2000, 255},
         "Coefficient de l'impulsion"},
        {CoefImpulsion, "CoefImpulsion", "FrameDebit", {2200, 270, 1700, 300}, "1"},
        {LabelUniteImpulsion, "LabelUniteImpulsion", "FrameDebit", {120, 630, 2000, 255},
         "Unité de l'impulsion"},
        {UniteImpulsion, "UniteImpulsion", "FrameDebit", {2200, 600, 1700, 300}, "Imp."},
        // The second element of the label array LabelUniteImpulsion.
        {LabelUniteTemps, "LabelUniteTemps", "FrameDebit", {120, 960, 2000, 255},
         "Unité de temps", true, "LabelUniteImpulsion"},
        {ListeTemps, "ListeTemps", "FrameDebit", {2200, 930, 1700, 315}, ""},
        {Command_Refresh, "Command_Refresh", "FrameDebit", {2200, 1260, 1700, 270}, "Refresh"},
        {ProgressBar, "ProgressBar", nullptr, {1440, 2640, 10344, 180}, ""},
        {TChart1, "TChart1", nullptr, {132, 2880, 11652, 3996}, ""},
        {LabelCommentaires, "LabelCommentaires", nullptr, {132, 7485, 1300, 255},
         "Commentaires", ui::kHidden},
        {Commentaires, "Commentaires", nullptr, {1500, 7485, 10284, 600}, "", ui::kHidden},
        {LabelNomFichier, "LabelNomFichier", nullptr, {132, 1440, 1185, 255}, "Nom fichier", ui::kHidden},
        {Enregistrer, "Enregistrer", nullptr, {132, 1800, 1185, 375}, "Enregistrer", ui::kHidden},
        {Command1, "Command1", nullptr, {132, 2220, 1185, 375}, "Command1", ui::kHidden},
        {NomEvenement, "NomEvenement", nullptr, {132, 2220, 1185, 300}, "", ui::kHidden},
    };
    // clang-format on
    ui::buildControls(this, design, registre_);

    // Design properties the table does not carry.
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(64, 64));
    PicturePalette->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(16, 16));
    Frame_advanced->setFrameShape(QFrame::StyledPanel);
    for (QLineEdit* z : {date, pression, Min, Moy, Max})
        ZoneVerte(z);
    Lissage->setOrientation(Qt::Horizontal);
    // The slider's value is a smoothing period; TraceCourbe moves it to kPeriodeLissageInitiale
    // when it adds the smoothed series.
    Lissage->setRange(1, 100);
    Lissage->setValue(1);
    Pages->setChecked(true);
    ProgressBar->setTextVisible(false);

    // The plot works on the TChart1 widget, which exists only once buildControls has run, and
    // shares modele_ with this window.
    graphe_ = std::make_unique<TracePlot>(*TChart1, modele_);

    // Connected after the design values are in place: otherwise the "1" and "Imp." of the table
    // would run the change handlers and overwrite the settings in config.xml before
    // LitReglagesDebit has read them.
    connect(Check_advanced, &QCheckBox::toggled, this, [this] { Check_advanced_Click(); });
    connect(CoefImpulsion, &QLineEdit::textChanged, this, [this] { CoefImpulsion_Change(); });
    connect(UniteImpulsion, &QLineEdit::textChanged, this, [this] { UniteImpulsion_Change(); });
    connect(ListeTemps, &QComboBox::currentIndexChanged, this, [this] { ListeTemps_Change(); });
    connect(Sortir, &QPushButton::clicked, this, [this] { Sortir_Click(); });
    connect(CommandOpen, &QPushButton::clicked, this, [this] { CommandOpen_Click(); });
    connect(Command_Refresh, &QPushButton::clicked, this, [this] { Command_Refresh_Click(); });
    connect(Detruire, &QPushButton::clicked, this, [this] { Detruire_Click(); });
    connect(Export, &QPushButton::clicked, this, [this] { Export_Click(); });
    connect(EnregistrerSelection, &QPushButton::clicked, this, [this] { EnregistrerSelection_Click(); });
    connect(Imprimer, &QPushButton::clicked, this, [this] { Imprimer_Click(); });
    ConnecteOutils();
}

void Trace::Form_Load()
{
    FichierCourant.clear();
    const QRect graphe = TChart1->geometry();
    // Distances kept by resizeEvent, measured on the design. In twips: the chart's right edge is
    // at 132 + 11652 = 11784, which leaves 96 of 11880; its bottom is at 2880 + 3996 = 6876, which
    // leaves 1299 of 8175; the comment box at 7485 starts 609 below the chart.
    MargeDroite = ui::twipsToPixels(kLargeurTwips) - (graphe.x() + graphe.width());
    MargeBas = ui::twipsToPixels(kHauteurTwips) - (graphe.y() + graphe.height());
    EcartCommentaires = Commentaires->y() - (graphe.y() + graphe.height());
    TChart1->hide();
    ProgressBar->hide();

    registre_.TraduitTitres(T);
    ChangeAides(contexte_.langue, contexte_.aideValide);
    LitReglagesDebit();
    ChargementEnCours = false;
}

void Trace::LitReglagesDebit()
{
    // textChanged is already connected, so a text that differs from the one in the field is also
    // written back to config.xml with the value just read.
    CoefImpulsion->setText(XML::LitConfigTexte("CoefImpulsion"));
    UniteImpulsion->setText(XML::LitConfigTexte("UniteImpulsion"));
    XML::RemplitListe(contexte_.langue, "ListeTemps", *ListeTemps);
    // An index past the end selects nothing: 7 in a list of 4 entries gives -1. A text that is no
    // number leaves the list's selection untouched.
    if (const auto index = IndexConfig(XML::LitConfig("IndexListeTemps")))
        ListeTemps->setCurrentIndex(*index < ListeTemps->count() ? *index : -1);
}

void Trace::ChangeAides(const QString& langue, bool aide)
{
    registre_.ChangeBulles(aide, Message::Translate(langue, contexte_.typeTavro));
}

void Trace::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const QRect g = TChart1->geometry();
    // The chart's top left corner stays put and only its size follows the window: 100 pixels more
    // in width make the chart 100 pixels wider.
    const int largeur = static_cast<int>(width() - MargeDroite - g.x());
    const int hauteur = static_cast<int>(height() - MargeBas - g.y());
    // A window smaller than the margins leaves the chart at its last size.
    if (largeur > 0 && hauteur > 0)
        TChart1->resize(largeur, hauteur);
    // Read after the chart's resize, so that the box and its label follow the bottom edge the
    // chart really has, including when it kept its last size.
    const int haut = static_cast<int>(TChart1->y() + TChart1->height() + EcartCommentaires);
    Commentaires->move(Commentaires->x(), haut);
    LabelCommentaires->move(LabelCommentaires->x(), haut);
    // A queued replot waits for the event loop, so a drag of the window border that sends many
    // resize events does not redraw the curves for each of them.
    TChart1->replot(QCustomPlot::rpQueuedReplot);
}

void Trace::Check_advanced_Click()
{
    Frame_advanced->setVisible(Check_advanced->isChecked());
}

void Trace::CoefImpulsion_Change()
{
    // Runs for each change of the text, whether typed or set by TraceCourbe from a recording's
    // header. The setting is thus already saved when the next load calls LitReglagesDebit.
    XML::EcritConfig("CoefImpulsion", CoefImpulsion->text());
}

void Trace::UniteImpulsion_Change()
{
    XML::EcritConfig("UniteImpulsion", UniteImpulsion->text());
}

void Trace::ListeTemps_Change()
{
    XML::EcritConfig("IndexListeTemps", QString::number(ListeTemps->currentIndex()));
}

void Trace::Sortir_Click()
{
    // Goes through closeEvent, so a click during a load is postponed like the close box.
    close();
}

void Trace::closeEvent(QCloseEvent* event)
{
    // The user interface runs inside the reading loop, so this can be reached with ChargeFichiers
    // still on the stack. The request is only noted here, and ChargeFichiers calls close() once it
    // has finished.
    if (ChargementEnCours) {
        fermetureDemandee_ = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Trace::reject()
{
    // QDialog::reject hides the dialog without passing through closeEvent, so the load has to be
    // checked here as well.
    if (ChargementEnCours) {
        fermetureDemandee_ = true;
        return;
    }
    QDialog::reject();
}

void Trace::keyPressEvent(QKeyEvent* event)
{
    // Escape closes a dialog open over the window, never the window itself: that takes
    // Quitter or the close box, and the chart on display is not lost to a stray key.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString Trace::TraiteSeparateur(const QString& Valeur) const
{
    // The chart:: prefix is needed: the bare name would find this method, which hides the function
    // of the same name in the namespace.
    return QString::fromStdString(chart::TraiteSeparateur(
        Valeur.toStdString(), DecimalSeparator::LitSeparateurDecimal().toStdString()));
}

void Trace::CommandOpen_Click()
{
    // The dialog starts in the program folder; the second argument of the call below allows a
    // selection of several files.
    ui::FileFilter filtre{QString(), programfolder::path(), QString(), "txt (*.txt)", "txt"};
    const QStringList choisis = ui::Ui().FichiersAOuvrir(filtre, true);
    if (choisis.isEmpty())
        return;
    // Several files: the folder, then each name, separated by NUL characters.
    QString nom = choisis.front();
    // The folder comes from the first file only, since one dialog selection lies in one folder.
    // /d/a.txt and /d/b.txt become "/d", "a.txt" and "b.txt" joined by NULs, which Chemins turns
    // back into full paths.
    if (choisis.size() > 1) {
        nom = QFileInfo(choisis.front()).absolutePath();
        for (const QString& c : choisis)
            nom += QChar(u'\0') + QFileInfo(c).fileName();
    }
    CommonDialog1.FileName = nom;
    // Replaces the NULs in a copy, because nom must keep them for FichierCourant and for
    // ChargeFichiers.
    setWindowTitle(QString(nom).replace(QChar(u'\0'), u' '));
    FichierCourant = nom;
    ChargeFichiers(nom, false);
}

void Trace::chart_Init()
{
    // The full path goes to the title, FichierCourant and the load, while CommonDialog1.FileName
    // keeps the name as it was given.
    const QString chemin = programfolder::file(CommonDialog1.FileName);
    setWindowTitle(chemin);
    FichierCourant = chemin;
    ChargeFichiers(chemin, false);
}

void Trace::Command_Refresh_Click()
{
    // Reloading with true keeps the coefficient, unit and time entry the user has set; a first
    // load takes them from the recording's header. With no current file there is nothing to read
    // again.
    if (!FichierCourant.isEmpty())
        ChargeFichiers(FichierCourant, true);
}

void Trace::Detruire_Click()
{
    if (FichierCourant.isEmpty()) {
        ui::Ui().MsgBox(T("Vous devez sélectionner un fichier"), ui::Buttons::OK, ui::IconKind::Exclamation);
        return;
    }
    const QStringList fichiers = Chemins(FichierCourant);
    const QString question = T("Voulez Détruire le fichier ") + " " + fichiers.join(", ") + " ?";
    // Deuxieme makes Non the default button, so a hasty Enter does not delete the files.
    if (ui::Ui().MsgBox(question, ui::Buttons::OuiNon, ui::IconKind::Question, QString(),
                        ui::DefaultButton::Deuxieme) != ui::BoxAnswer::Oui)
        return;
    QStringList echecs;
    for (const QString& f : fichiers) {
        QFile fichier(f);
        // Some systems refuse to delete a read-only file, so owner write permission is added
        // first. Its result is not checked: remove() decides whether the file counts as a failure.
        fichier.setPermissions(fichier.permissions() | QFileDevice::WriteOwner);
        if (!fichier.remove())
            echecs << f;
    }
    // With no current file, Command_Refresh_Click does nothing and a second Detruire only asks for
    // a file. The curves stay on the chart.
    FichierCourant.clear();
    if (!echecs.isEmpty())
        ui::Ui().MsgBox(T("Impossible de détruire le fichier") + " " + echecs.join(", "), ui::Buttons::OK,
                        ui::IconKind::Exclamation);
}

FlowFactor Trace::Facteur() const
{
    FlowFactor f;
    // A text that is no number gives a coefficient without a value, which differs from a
    // coefficient of 0.
    f.coefficient = LitNombre(ansi::encodeString(CoefImpulsion->text()));
    // The multiplier is the data attached to the entry, not its displayed text. With nothing
    // selected, FlowFactor keeps its own default.
    if (ListeTemps->currentIndex() >= 0)
        f.multiplicateur = ListeTemps->currentData().toDouble();
    return f;
}

// Called back by LitDonnees with the byte position reached. Position 500000 of 2000000 sets the
// bar to 250 of 1000; an empty file sets 0, which avoids a division by zero.
void Trace::Progression(uint64_t position, uint64_t taille)
{
    // The bar counts in thousandths: a file's length in bytes may not fit its int range.
    ProgressBar->setValue(taille ? static_cast<int>(position * 1000 / taille) : 0);
    // Yield often enough for the window to follow the user, not at every line.
    const int64_t maintenant = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count();
    // At least 10 milliseconds pass between two yields. The time stored is the one taken before
    // Cede, so the time spent handling events counts towards the next interval.
    if (maintenant - derniereCession_ >= 10) {
        ui::Ui().Cede();
        derniereCession_ = maintenant;
    }
}

void Trace::ChargeFichiers(const QString& NomFichier, bool Refresh)
{
    // A click handled during a yield can lead back here; a second load would empty the model that
    // the first one is still filling.
    if (ChargementEnCours)
        return;
    ChargementEnCours = true;
    // Takes the settings from config.xml before a file is read. TraceCourbe may then replace them
    // from the header, unless this is a refresh.
    LitReglagesDebit();
    for (QWidget* w : std::initializer_list<QWidget*>{pression,
                                                      date,
                                                      MinMaxMoy,
                                                      ProgressBar,
                                                      LabelCommentaires,
                                                      Commentaires,
                                                      Imprimer,
                                                      Detruire,
                                                      EnregistrerSelection,
                                                      Export,
                                                      LabelPression,
                                                      LabelTemps,
                                                      LabelCurseur,
                                                      Curseur,
                                                      PicturePalette,
                                                      Couleurs,
                                                      Pages,
                                                      ChartPageNavigator,
                                                      Lissage,
                                                      LabelLissage,
                                                      Marques})
        w->show();
    for (QWidget* w : std::initializer_list<QWidget*>{Enregistrer, NomEvenement, LabelNomFichier})
        w->hide();

    graphe_->AppliqueTemplate(ChargeTemplate(programfolder::file("Norvane.TEE").toStdString()));
    // Hidden until the curves and the axis are ready, so that events handled during the load do
    // not show a half-filled chart.
    TChart1->hide();
    for (QCPAxis* axe : {TChart1->xAxis, TChart1->yAxis})
        axe->setTickLabelColor(QColor(0, 255, 0));
    ui::Ui().ChangePointeur(ui::PointerShape::Sablier);

    // Paths keep their letter case: on this system another case names another file.
    double mini = std::numeric_limits<double>::infinity();
    double maxi = 0;
    bool unLu = false;
    if (CommonDialog1.FileName.contains(QChar(u'\0'))) {
        // init stays true until one file has been read, so the first readable file empties the
        // model and the later ones add to it. If A cannot be read, B gets init and C does not. If
        // none can be read, the previous curves remain.
        for (const QString& chemin : Chemins(CommonDialog1.FileName))
            unLu |= TraceCourbe(chemin, !unLu, true, mini, maxi, Refresh);
    } else {
        unLu = TraceCourbe(NomFichier, true, false, mini, maxi, Refresh);
    }
    ui::Ui().ChangePointeur(ui::PointerShape::Defaut);

    graphe_->PermetZoomEtDefilement();
    // Paging off, and usable again whatever a zoom left it.
    Pages->setChecked(false);
    Pages->setEnabled(true);
    ChartPageNavigator->hide();
    graphe_->Reconstruit();
    TChart1->show();
    // A loading that read nothing leaves the time axis where it was.
    if (unLu && mini <= maxi)
        graphe_->ChangeAxeTemps(mini, maxi);
    TChart1->replot();

    RemplitListes();
    ProgressBar->setValue(ProgressBar->maximum());
    // Cleared before close(), because closeEvent would otherwise refuse the postponed request once
    // more.
    ChargementEnCours = false;
    if (fermetureDemandee_)
        close();
}

void Trace::RemplitListes()
{
    // Entry k of Curseur stands for series k - 1; Couleurs starts with the three
    // statistics lines, then the same series. The cursor's handler runs for the entry
    // selected at the end.
    Curseur->clear();
    Curseur->addItem(T("Pas de curseur"));
    Couleurs->clear();
    // These three entries shift the series: series 0 is entry 3 here, but entry 1 in Curseur,
    // after "Pas de curseur".
    Couleurs->addItems({LabelMoyenne->text(), LabelMin->text(), LabelMax->text()});
    for (const ChartSeries& s : modele_.Series()) {
        Curseur->addItem(QString::fromStdString(s.titre));
        Couleurs->addItem(QString::fromStdString(s.titre));
    }
    Curseur->setCurrentIndex(0);
    // A combo box selects its first entry as soon as it is added, so setCurrentIndex(0) changes
    // nothing and emits no signal. The direct call makes the handler run for the new series.
    Curseur_Click();
    Couleurs->setCurrentIndex(0);
}

// Reads one file and adds its pressure and flow series to the model, widening Mini and Maxi to its
// times. It returns false, with the model and the range unchanged, when the file cannot be opened,
// starts with an empty line or has fewer than 4 header entries; the fourth is the pressure title
// used below.
bool Trace::TraceCourbe(const QString& Nom_Fichier, bool init, bool Multi, double& Mini, double& Maxi,
                        bool Reload)
{
    // One recording shows its own comment; several keep the box as it is.
    if (!Multi)
        LireCommentaires(Nom_Fichier);
    // A recording without a comment shows the event name instead, and TitreCommentaires then makes
    // the chart title from it.
    if (Commentaires->toPlainText().isEmpty())
        Commentaires->setPlainText(NomEvenement->text());

    RecordingReader lecteur;
    if (!lecteur.Ouvre(Nom_Fichier.toStdString()) || lecteur.PremiereLigneVide() ||
        lecteur.Entete().size() < 4)
        return false;
    const std::vector<std::string>& entete = lecteur.Entete();

    if (!Reload) {
        // A header without a coefficient or a time index leaves that control as it is, while the
        // unit is replaced whenever settings are found. This comes before Facteur() and the flow
        // title, which read the same controls.
        if (const auto r = ReglagesEntete(entete)) {
            if (r->coefficient)
                CoefImpulsion->setText(ansi::decode(*r->coefficient));
            UniteImpulsion->setText(ansi::decode(r->unite));
            if (r->indexTemps)
                ListeTemps->setCurrentIndex(*r->indexTemps);
        }
    }
    // Done only once the file has proved readable, so a failed load does not cost the user the
    // curves on display.
    if (init) {
        modele_.Vide();
        Maxi = 0;
        Mini = std::numeric_limits<double>::infinity();
    }

    graphe_->ChangeTitre(TitreCommentaires());

    const QString titrePression = ansi::decode(entete[3]);
    TChart1->yAxis->setLabel(titrePression);
    LabelPression->setText(titrePression);
    FrameDebit->show();
    // The unit "Imp." with the list at "min" gives "Imp./min"; with nothing selected the unit
    // stands alone.
    const QString titreDebit = ListeTemps->currentIndex() < 0
                                   ? UniteImpulsion->text()
                                   : UniteImpulsion->text() + "/" + ListeTemps->currentText();
    TChart1->yAxis2->setLabel(titreDebit);

    ProgressBar->setRange(0, 1000);
    ProgressBar->setValue(0);
    const uint64_t taille = lecteur.Taille();
    // The second argument tells the reader whether this file is the first on the chart. It relies
    // on the model having been emptied above: true for the first file read, false for those that
    // follow it.
    FileData donnees = lecteur.LitDonnees(Facteur(), modele_.Nombre() == 0,
                                          [this, taille](uint64_t p) { Progression(p, taille); });
    Mini = std::min(Mini, donnees.mini);
    Maxi = std::max(Maxi, donnees.maxi);
    // Both flags are taken now because donnees is moved into the model below and must not be read
    // after that.
    const bool complet = !donnees.interrompue && !donnees.debitRetire;
    const bool aDesDebits = donnees.aDesDebits;
    // Index of the pressure series about to be added; its flow series follows at premiere + 1.
    const size_t premiere = modele_.Nombre();
    modele_.AjoutePaire(std::move(donnees), titrePression.toStdString(), titreDebit.toStdString());

    // Smoothed curves are added only for a single recording that was read to its end and kept its
    // flow series.
    if (!Multi && complet) {
        const std::string lissee = (u' ' + T("(Lissée)")).toStdString();
        // A reference to the vector, not to an element: the series are looked up by index at each
        // use, so they are still found if AjouteLissage makes the vector grow.
        std::vector<ChartSeries>& s = modele_.Series();
        modele_.AjouteLissage(premiere, kPeriodeLissageInitiale, kCouleurLissagePression,
                              s[premiere].titre + lissee, false);
        modele_.AjouteLissage(premiere + 1, kPeriodeLissageInitiale, kCouleurLissageDebit,
                              s[premiere + 1].titre + lissee, aDesDebits);
        // Brings the slider in line with the period just used for both smoothed series.
        Lissage->setValue(kPeriodeLissageInitiale);
        // The raw flow curve starts hidden; its series stays in the model and in the lists.
        s[premiere + 1].visible = false;
    }
    return true;
}

QString Trace::TitreCommentaires() const
{
    const QString texte = Commentaires->toPlainText().remove(u'\r');
    const QStringList lignes = texte.split(u'\n');
    // From three lines on, the first one is the title: "A", "B", "C" gives "A". Shorter texts are
    // joined without a separator: "A", "B" gives "AB".
    return lignes.size() >= 3 ? lignes.front() : QString(texte).remove(u'\n');
}

QString Trace::TexteFichierCommentaires() const
{
    // The text box separates lines with a bare line feed, while the comment file uses carriage
    // return and line feed.
    return Commentaires->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void Trace::LireCommentaires(const QString& recording)
{
    // The comment file that EnregistrerCommentaires writes for this name; without one the
    // recording has no comment.
    const std::optional<std::string> texte =
        chart::LitCommentaires(CommentFileName(programfolder::path().toStdString(), recording.toStdString()));
    // With no comment file the box is emptied, so the comment of the previous recording does not
    // stay beside the new one.
    Commentaires->setPlainText(ansi::decode(texte.value_or(std::string())));
}

bool Trace::EnregistrerCommentaires(const QString& repertoire)
{
    if (repertoire.isEmpty()) {
        ui::Ui().MsgBox("Vous devez saisir un fichier", ui::Buttons::OK, ui::IconKind::Exclamation);
        return false;
    }
    // Built from the program folder and the recording's name exactly as in LireCommentaires; the
    // two must stay alike for a saved comment to be found again.
    const QString chemin = QString::fromStdString(
        CommentFileName(programfolder::path().toStdString(), repertoire.toStdString()));
    const bool ecrit =
        ansi::writeLines(chemin, ansi::TextFileWriter::Mode::Create, {TexteFichierCommentaires()});
    if (!ecrit)
        ui::Ui().MsgBox(T("Impossible d'écrire le fichier des commentaires") + " " + chemin, ui::Buttons::OK,
                        ui::IconKind::Exclamation);
    return ecrit;
}

void Trace::ouvre(const QString& fichier)
{
    // chart_Init takes its name from CommonDialog1, so it has to be set first.
    CommonDialog1.FileName = fichier;
    chart_Init();
}

bool Trace::ecritCommentaires(const QString& fichier, const QString& texte)
{
    // Saves a comment without loading the recording: the curves stay as they are, but the text in
    // the box is replaced.
    CommonDialog1.FileName = fichier;
    Commentaires->setPlainText(texte);
    return EnregistrerCommentaires(fichier);
}

} // namespace chart
