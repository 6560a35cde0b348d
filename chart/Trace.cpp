/*
 * Drives the window that opens recordings, draws their pressure and flow curves and keeps a
 * comment for each one. The constructor builds the controls, then Form_Load measures, translates
 * and fills them. Opening, chart_Init and Refresh all end in ChargeFichiers, which runs
 * TraceCourbe for each path; that reads a file, adds its series to modele_ and widens the common
 * time range before graphe_ redraws. ChargementEnCours guards the whole loading, because
 * Progression yields to the user meanwhile: a second loading is ignored and a close request waits
 * in fermetureDemandee_. Edits of the flow settings go straight to the configuration.
 */
#include "chart/Trace.h"

#include "chart/LectureEnregistrement.h"
#include "chart/ModeleTemplate.h"
#include "chart/NomCommentaires.h"
#include "chart/NombresFichier.h"
#include "foundation/AnsiTextFile.h"
#include "foundation/DecimalSeparator.h"
#include "foundation/Message.h"
#include "foundation/ProgramFolder.h"
#include "foundation/Rounding.h"
#include "foundation/Windows1252.h"
#include "foundation/XML.h"
#include "foundation/widgets/RemplitListe.h"
#include "platform/ui/DesignFont.h"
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

// Positions count from the parent's corner, not the window's. FrameDebit sits at 6200, 30 inside
// Frame_advanced, itself at 1440, 960, so it appears at 7640, 990 twips in the window.
void Place(QWidget* w, int x, int y, int largeur, int hauteur)
{
    w->setGeometry(ui::twipsToPixels(x), ui::twipsToPixels(y), ui::twipsToPixels(largeur),
                   ui::twipsToPixels(hauteur));
}

// Builds a control, with the constructor's own arguments first and the parent last, the order Qt
// widgets expect: Cree<QLabel>(this, "LabelTemps", "Temps") runs new QLabel("Temps", this). The
// parent owns the result, so the raw pointers kept by the window need no delete.
template <typename W, typename... A> W* Cree(QWidget* parent, const char* nom, A&&... a)
{
    auto* w = new W(std::forward<A>(a)..., parent);
    w->setObjectName(QString::fromLatin1(nom));
    return w;
}

// The window-frame colour of the system's colour scheme: black. No palette role of the
// toolkit carries it, and the light texts of the read-out boxes need it dark.
const QColor kCouleurCadreFenetre(0, 0, 0);

// A read-out box: centred green text on the window-frame colour.
QLineEdit* ZoneVerte(QWidget* parent, const char* nom)
{
    auto* z = Cree<QLineEdit>(parent, nom);
    z->setAlignment(Qt::AlignCenter);
    // The palette is a copy: the change has no effect until it is handed back with setPalette.
    QPalette p = z->palette();
    p.setColor(QPalette::Base, kCouleurCadreFenetre);
    z->setPalette(p);
    Trace::CouleurTexte(z, QColor(0, 255, 0));
    return z;
}

// The caption of a control, for those that have one.
QString Legende(QWidget* w, bool* a)
{
    *a = true;
    // A label that shows a picture reports no caption. Form_Load would otherwise give Image1 and
    // PicturePalette a text, and setting a text on a QLabel drops its pixmap.
    if (auto* l = qobject_cast<QLabel*>(w); l && l->pixmap().isNull())
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    *a = false;
    return {};
}

// Doesn't test for a picture as Legende does, so it must be called only on a control for which
// Legende reported a caption. Other kinds of widget are left alone.
void ChangeLegende(QWidget* w, const QString& texte)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(texte);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(texte);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(texte);
}

// Buttons, boxes, lists and check boxes take a help tip; labels, pictures and frames don't.
bool PrendBulle(QWidget* w)
{
    // Check boxes pass the first test, since QCheckBox derives from QAbstractButton. The cast for
    // QPlainTextEdit is there for the comment box, which is not a QLineEdit.
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
           qobject_cast<QPlainTextEdit*>(w);
}

// config.xml's 16-bit list index: no value for a text that is no number; a missing
// setting reads as 0.
std::optional<int16_t> IndexConfig(const std::optional<QString>& texte)
{
    // Two different answers: a setting that is absent selects the first entry, index 0, while one
    // that is present but unreadable gives no value, and the caller then leaves the selection
    // alone.
    if (!texte)
        return 0;
    const std::optional<double> v = LitNombre(ansi::encodeString(*texte));
    if (!v)
        return std::nullopt;
    return rounding::toWhole<int16_t>(*v);
}

// The full paths of a name from the open dialog, in selection order (FichiersSources).
QStringList Chemins(const QString& nom)
{
    // A name chosen alone and a NUL-separated group both come through here. The conversions to and
    // from std::string go by length, not by terminator, so the NUL characters between the names
    // survive.
    QStringList chemins;
    for (const std::string& c : FichiersSources(QFile::encodeName(nom).toStdString()))
        chemins << QFile::decodeName(QByteArray::fromStdString(c));
    return chemins;
}

} // namespace

// The order matters: CreeControles must have made the controls before Form_Load measures and fills
// them.
Trace::Trace(ContexteTrace contexte, QWidget* parent) : QDialog(parent), contexte_(std::move(contexte))
{
    setObjectName("Trace");
    setWindowTitle("Norvane Tavro");
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // Closing only hides the window; the object lives on with its series and settings until its
    // owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    ui::setDesignFont(this);
    CreeControles();
    resize(ui::twipsToPixels(kLargeurTwips), ui::twipsToPixels(kHauteurTwips));
    Form_Load();
}

// Members are destroyed before the QWidget base deletes its children, so graphe_, which holds on
// to TChart1, goes while the chart still exists.
Trace::~Trace() = default;

// Builds the controls at their design places, hides those that need a recording, lists them under
// their translation keys, then connects the signals. Captions given here are defaults: Form_Load
// passes each one to T, which can replace it.
void Trace::CreeControles()
{
    // The key goes with the widget into controles_, the list that Form_Load walks for captions and
    // ChangeAides for help tips. A control left out of it gets neither.
    auto nomme = [this](const char* cle, QWidget* w) { controles_.push_back({QString::fromLatin1(cle), w}); };

    Image1 = Cree<QLabel>(this, "Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(64, 64));
    Image1->setScaledContents(true);
    Place(Image1, 132, 120, 1185, 1185);
    CommandOpen = Cree<QPushButton>(this, "CommandOpen", "Open Graphics");
    Place(CommandOpen, 1440, 120, 1575, 375);
    Export = Cree<QPushButton>(this, "Export", "csv Export");
    Place(Export, 3120, 120, 1575, 375);
    EnregistrerSelection = Cree<QPushButton>(this, "EnregistrerSelection", "Enregistrer sélection");
    Place(EnregistrerSelection, 4800, 120, 2100, 375);
    Detruire = Cree<QPushButton>(this, "Detruire", "Détruire");
    Place(Detruire, 7005, 120, 1200, 375);
    Imprimer = Cree<QPushButton>(this, "Imprimer", "Imprimer");
    Place(Imprimer, 8310, 120, 1200, 375);
    Sortir = Cree<QPushButton>(this, "Sortir", "Quitter");
    Place(Sortir, 10500, 120, 1284, 375);
    Check_advanced = Cree<QCheckBox>(this, "Check_advanced", "Advanced Options");
    Place(Check_advanced, 1440, 600, 2100, 255);
    LabelTemps = Cree<QLabel>(this, "LabelTemps", "Temps");
    Place(LabelTemps, 3660, 600, 900, 255);
    date = ZoneVerte(this, "date");
    Place(date, 4560, 570, 2700, 300);
    LabelPression = Cree<QLabel>(this, "LabelPression", "Pression");
    Place(LabelPression, 7380, 600, 1400, 255);
    pression = ZoneVerte(this, "pression");
    Place(pression, 8800, 570, 1500, 300);

    Frame_advanced = Cree<QFrame>(this, "Frame_advanced");
    Frame_advanced->setFrameShape(QFrame::StyledPanel);
    Place(Frame_advanced, 1440, 960, 10344, 1620);
    QWidget* f = Frame_advanced;
    LabelCurseur = Cree<QLabel>(f, "LabelCurseur", "Curseur");
    Place(LabelCurseur, 120, 120, 800, 255);
    Curseur = Cree<QComboBox>(f, "Curseur");
    Place(Curseur, 960, 90, 2400, 315);
    PicturePalette = Cree<QLabel>(f, "PicturePalette");
    PicturePalette->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(16, 16));
    Place(PicturePalette, 3480, 120, 240, 240);
    Couleurs = Cree<QComboBox>(f, "Couleurs");
    Place(Couleurs, 3780, 90, 2200, 315);
    MinMaxMoy = Cree<QCheckBox>(f, "MinMaxMoy", "Min/Max");
    Place(MinMaxMoy, 120, 540, 1100, 255);
    LabelMin = Cree<QLabel>(f, "LabelMin", "Min");
    Place(LabelMin, 1260, 540, 500, 255);
    Min = ZoneVerte(f, "Min");
    Place(Min, 1800, 510, 1000, 300);
    LabelMoyenne = Cree<QLabel>(f, "LabelMoyenne", "Moy.");
    Place(LabelMoyenne, 2900, 540, 500, 255);
    Moy = ZoneVerte(f, "Moy");
    Place(Moy, 3440, 510, 1000, 300);
    LabelMax = Cree<QLabel>(f, "LabelMax", "Max");
    Place(LabelMax, 4540, 540, 500, 255);
    Max = ZoneVerte(f, "Max");
    Place(Max, 5080, 510, 1000, 300);
    LabelLissage = Cree<QLabel>(f, "LabelLissage", "Lissage");
    Place(LabelLissage, 120, 960, 800, 255);
    Lissage = Cree<QScrollBar>(f, "Lissage", Qt::Horizontal);
    // The range comes before the value: a scroll bar starts at 0 to 99 and clamps what it is
    // given.
    Lissage->setRange(1, 100);
    Lissage->setValue(1);
    Place(Lissage, 960, 960, 2400, 255);
    Marques = Cree<QCheckBox>(f, "Marques", "Marques");
    Place(Marques, 3480, 960, 1100, 255);
    Pages = Cree<QCheckBox>(f, "Pages", "Pages");
    Pages->setChecked(true);
    Place(Pages, 4680, 960, 1000, 255);
    ChartPageNavigator = Cree<NavigateurPages>(f, "ChartPageNavigator");
    Place(ChartPageNavigator, 120, 1260, 3000, 300);

    FrameDebit = Cree<QGroupBox>(f, "FrameDebit", "Débit");
    Place(FrameDebit, 6200, 30, 4020, 1560);
    QWidget* d = FrameDebit;
    LabelCoefImpulsion = Cree<QLabel>(d, "LabelCoefImpulsion", "Coefficient de l'impulsion");
    Place(LabelCoefImpulsion, 120, 300, 2000, 255);
    CoefImpulsion = Cree<QLineEdit>(d, "CoefImpulsion", "1");
    Place(CoefImpulsion, 2200, 270, 1700, 300);
    LabelUniteImpulsion = Cree<QLabel>(d, "LabelUniteImpulsion", "Unité de l'impulsion");
    Place(LabelUniteImpulsion, 120, 630, 2000, 255);
    UniteImpulsion = Cree<QLineEdit>(d, "UniteImpulsion", "Imp.");
    Place(UniteImpulsion, 2200, 600, 1700, 300);
    LabelUniteTemps = Cree<QLabel>(d, "LabelUniteTemps", "Unité de temps");
    Place(LabelUniteTemps, 120, 960, 2000, 255);
    ListeTemps = Cree<QComboBox>(d, "ListeTemps");
    Place(ListeTemps, 2200, 930, 1700, 315);
    Command_Refresh = Cree<QPushButton>(d, "Command_Refresh", "Refresh");
    Place(Command_Refresh, 2200, 1260, 1700, 270);

    ProgressBar = Cree<QProgressBar>(this, "ProgressBar");
    ProgressBar->setTextVisible(false);
    Place(ProgressBar, 1440, 2640, 10344, 180);
    TChart1 = Cree<QCustomPlot>(this, "TChart1");
    Place(TChart1, 132, 2880, 11652, 3996);
    LabelCommentaires = Cree<QLabel>(this, "LabelCommentaires", "Commentaires");
    Place(LabelCommentaires, 132, 7485, 1300, 255);
    Commentaires = Cree<QPlainTextEdit>(this, "Commentaires");
    Place(Commentaires, 1500, 7485, 10284, 600);
    LabelNomFichier = Cree<QLabel>(this, "LabelNomFichier", "Nom fichier");
    Place(LabelNomFichier, 132, 1440, 1185, 255);
    Enregistrer = Cree<QPushButton>(this, "Enregistrer", "Enregistrer");
    Place(Enregistrer, 132, 1800, 1185, 375);
    Command1 = Cree<QPushButton>(this, "Command1", "Command1");
    Place(Command1, 132, 2220, 1185, 375);
    NomEvenement = Cree<QLineEdit>(this, "NomEvenement");
    Place(NomEvenement, 132, 2220, 1185, 300);

    // Hidden until a recording is loaded; ChargeFichiers shows most of them again, and
    // Check_advanced shows Frame_advanced. Controls inside that frame need both: their own show
    // and a visible frame. TChart1 and ProgressBar are not in this list because Form_Load hides
    // them after measuring the chart.
    for (QWidget* w : std::initializer_list<QWidget*>{Export,
                                                      EnregistrerSelection,
                                                      Detruire,
                                                      Imprimer,
                                                      Frame_advanced,
                                                      Min,
                                                      Moy,
                                                      Max,
                                                      LabelMin,
                                                      LabelMoyenne,
                                                      LabelMax,
                                                      MinMaxMoy,
                                                      Couleurs,
                                                      PicturePalette,
                                                      Curseur,
                                                      LabelCurseur,
                                                      Lissage,
                                                      LabelLissage,
                                                      Marques,
                                                      Pages,
                                                      LabelTemps,
                                                      date,
                                                      LabelPression,
                                                      pression,
                                                      LabelCommentaires,
                                                      Commentaires,
                                                      LabelNomFichier,
                                                      Enregistrer,
                                                      Command1,
                                                      NomEvenement})
        w->hide();

    // The window's control order, which the captions and help tips follow.
    const std::pair<const char*, QWidget*> ordre[] = {{"Image1", Image1},
                                                      {"CommandOpen", CommandOpen},
                                                      {"Export", Export},
                                                      {"EnregistrerSelection", EnregistrerSelection},
                                                      {"Detruire", Detruire},
                                                      {"Imprimer", Imprimer},
                                                      {"Sortir", Sortir},
                                                      {"Check_advanced", Check_advanced},
                                                      {"Frame_advanced", Frame_advanced},
                                                      {"Min", Min},
                                                      {"Moy", Moy},
                                                      {"Max", Max},
                                                      {"LabelMin", LabelMin},
                                                      {"LabelMoyenne", LabelMoyenne},
                                                      {"LabelMax", LabelMax},
                                                      {"MinMaxMoy", MinMaxMoy},
                                                      {"Couleurs", Couleurs},
                                                      {"PicturePalette", PicturePalette},
                                                      {"Curseur", Curseur},
                                                      {"LabelCurseur", LabelCurseur},
                                                      {"Lissage", Lissage},
                                                      {"LabelLissage", LabelLissage},
                                                      {"Marques", Marques},
                                                      {"Pages", Pages},
                                                      {"FrameDebit", FrameDebit},
                                                      {"LabelCoefImpulsion", LabelCoefImpulsion},
                                                      {"CoefImpulsion", CoefImpulsion},
                                                      {"LabelUniteImpulsion", LabelUniteImpulsion},
                                                      {"UniteImpulsion", UniteImpulsion},
                                                      {"LabelUniteImpulsion", LabelUniteTemps},
                                                      {"ListeTemps", ListeTemps},
                                                      {"Command_Refresh", Command_Refresh},
                                                      {"LabelTemps", LabelTemps},
                                                      {"date", date},
                                                      {"LabelPression", LabelPression},
                                                      {"pression", pression},
                                                      {"TChart1", TChart1},
                                                      {"ProgressBar", ProgressBar},
                                                      {"LabelCommentaires", LabelCommentaires},
                                                      {"Commentaires", Commentaires},
                                                      {"LabelNomFichier", LabelNomFichier},
                                                      {"Enregistrer", Enregistrer},
                                                      {"Command1", Command1},
                                                      {"NomEvenement", NomEvenement}};
    // The key is what the translation is looked up by, so changing one here changes which text the
    // control receives.
    for (const auto& [cle, w] : ordre)
        nomme(cle, w);

    // Needs TChart1 to exist, and shares modele_ with the window: TraceCourbe fills the model and
    // the graph draws from it.
    graphe_ = std::make_unique<TraceGraphe>(*TChart1, modele_);

    // The connections are made before Form_Load fills the controls, and textChanged and
    // currentIndexChanged also report changes made by code. Values set by LitReglagesDebit or from
    // a recording's header therefore run the same handlers as the user's typing.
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

// Looks a text up for the window's language and product type. The key is either a control's name,
// with its built-in caption as the default, or the French sentence itself, as in the messages of
// Detruire_Click.
QString Trace::T(const QString& cle, const QString& defaut) const
{
    return Message::TexteTraduit(contexte_.langue, cle, contexte_.typeTavro, defaut);
}

// Takes the measurements that resizeEvent relies on, then translates the captions and loads the
// flow settings. It has to run before the window is first shown, since Qt holds back the resize
// event of a hidden window until then.
void Trace::Form_Load()
{
    FichierCourant.clear();
    // The margins come from the design size, not from the window's current one. In twips: 11880 -
    // (132 + 11652) = 96 on the right, 8175 - (2880 + 3996) = 1299 below, and 7485 - 6876 = 609
    // from the chart's bottom to the comment box.
    const QRect graphe = TChart1->geometry();
    MargeDroite = ui::twipsToPixels(kLargeurTwips) - (graphe.x() + graphe.width());
    MargeBas = ui::twipsToPixels(kHauteurTwips) - (graphe.y() + graphe.height());
    EcartCommentaires = Commentaires->y() - (graphe.y() + graphe.height());
    TChart1->hide();
    ProgressBar->hide();

    for (const Controle& c : controles_) {
        bool aLegende = false;
        // The caption already on the control serves as the default for its own translation.
        const QString legende = Legende(c.widget, &aLegende);
        if (aLegende)
            ChangeLegende(c.widget, T(c.cle, legende));
    }
    ChangeAides(contexte_.langue, contexte_.aideValide);
    LitReglagesDebit();
    ChargementEnCours = false;
}

// Puts the stored coefficient, unit and time unit back into the controls. It runs when the window
// is built and again at the start of each loading, before a header can replace the values.
void Trace::LitReglagesDebit()
{
    CoefImpulsion->setText(XML::LitConfigTexte("CoefImpulsion"));
    UniteImpulsion->setText(XML::LitConfigTexte("UniteImpulsion"));
    // The list is filled before the index is applied, because the index is checked against the
    // number of entries.
    XML::RemplitListe(contexte_.langue, "ListeTemps", *ListeTemps);
    // An index past the end selects nothing: 7 in a list of four entries becomes -1. A stored -1,
    // which ListeTemps_Change writes when nothing is selected, passes the test and again selects
    // nothing.
    if (const auto index = IndexConfig(XML::LitConfig("IndexListeTemps")))
        ListeTemps->setCurrentIndex(*index < ListeTemps->count() ? *index : -1);
}

// With help off, the tips of all listed controls are cleared. With it on, a control such as Export
// looks up "AIDE_Export" and falls back on its own name; those refused by PrendBulle keep what
// they have.
void Trace::ChangeAides(const QString& langue, bool aide)
{
    for (const Controle& c : controles_) {
        if (!aide)
            c.widget->setToolTip(QString());
        else if (PrendBulle(c.widget))
            c.widget->setToolTip(Message::TexteTraduit(langue, "AIDE_" + c.cle, contexte_.typeTavro, c.cle));
    }
}

// The chart's top left corner stays put and its size follows the window, keeping the margins
// measured by Form_Load. With a window 1000 pixels wide, a margin of 6 and the chart at x = 9, the
// chart becomes 985 wide.
void Trace::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const QRect g = TChart1->geometry();
    const int largeur = static_cast<int>(width() - MargeDroite - g.x());
    const int hauteur = static_cast<int>(height() - MargeBas - g.y());
    // A window smaller than the margins leaves the chart at its last size.
    if (largeur > 0 && hauteur > 0)
        TChart1->resize(largeur, hauteur);
    // Computed from the size the chart really has now, so the comment box and its label keep their
    // distance even when the chart was not resized above.
    const int haut = static_cast<int>(TChart1->y() + TChart1->height() + EcartCommentaires);
    Commentaires->move(Commentaires->x(), haut);
    LabelCommentaires->move(LabelCommentaires->x(), haut);
    // A queued replot merges the many resize events of one mouse drag into fewer drawings.
    TChart1->replot(QCustomPlot::rpQueuedReplot);
}

// Only the frame is switched. Its children keep their own hidden or shown state, so before a first
// loading much of the frame remains empty.
void Trace::Check_advanced_Click()
{
    Frame_advanced->setVisible(Check_advanced->isChecked());
}

// Runs at each change of the text, so half-typed values are stored too; Facteur reads the box
// afresh at each file. The curves on display change only with the next loading or Refresh.
void Trace::CoefImpulsion_Change()
{
    XML::EcritConfig("CoefImpulsion", CoefImpulsion->text());
}

void Trace::UniteImpulsion_Change()
{
    XML::EcritConfig("UniteImpulsion", UniteImpulsion->text());
}

// Stores the position in the list, not its text, so the setting depends on the order in which
// RemplitListe fills the list. No selection is stored as -1.
void Trace::ListeTemps_Change()
{
    XML::EcritConfig("IndexListeTemps", QString::number(ListeTemps->currentIndex()));
}

void Trace::Sortir_Click()
{
    close();
}

// During a loading the close is refused but remembered, since the window's controls and model are
// in use further up the call stack. ChargeFichiers carries it out once it has finished.
void Trace::closeEvent(QCloseEvent* event)
{
    if (ChargementEnCours) {
        fermetureDemandee_ = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The same postponement for the dialog's other way out. QDialog's own closeEvent also passes
// through reject, so both must agree on when closing is allowed.
void Trace::reject()
{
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
        // Accepting the key ends its journey here; QDialog's handler would turn it into reject().
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString Trace::TraiteSeparateur(const QString& Valeur) const
{
    // The namespace has to be written out: an unqualified call would find this member first and
    // not the free function, which takes the separator as a second argument.
    return QString::fromStdString(chart::TraiteSeparateur(
        Valeur.toStdString(), DecimalSeparator::LitSeparateurDecimal().toStdString()));
}

// Asks for one or more recordings and loads them as new ones, so that the settings in their
// headers apply. Cancelling the dialog changes nothing.
void Trace::CommandOpen_Click()
{
    ui::FiltreFichiers filtre{QString(), programfolder::path(), QString(), "txt (*.txt)", "txt"};
    const QStringList choisis = ui::Ui().FichiersAOuvrir(filtre, true);
    if (choisis.isEmpty())
        return;
    // Several files: the folder, then each name, separated by NUL characters.
    QString nom = choisis.front();
    if (choisis.size() > 1) {
        // Two files a.txt and b.txt of one folder give folder, NUL, a.txt, NUL, b.txt, which
        // Chemins later splits back into full paths. The folder is that of the first file and
        // stands for all of them.
        nom = QFileInfo(choisis.front()).absolutePath();
        for (const QString& c : choisis)
            nom += QChar(u'\0') + QFileInfo(c).fileName();
    }
    CommonDialog1.FileName = nom;
    // replace works in place, so a copy is used: nom must keep its NUL characters for
    // FichierCourant and the loading.
    setWindowTitle(QString(nom).replace(QChar(u'\0'), u' '));
    FichierCourant = nom;
    ChargeFichiers(nom, false);
}

// Loads a recording without the open dialog. CommonDialog1.FileName must be set beforehand; it is
// resolved by programfolder::file, and the resulting path becomes the current file.
void Trace::chart_Init()
{
    const QString chemin = programfolder::file(CommonDialog1.FileName);
    setWindowTitle(chemin);
    FichierCourant = chemin;
    ChargeFichiers(chemin, false);
}

// Draws the current selection again with the settings now in the controls: the true tells
// TraceCourbe not to take those in the header, which would overwrite what the user has just
// entered.
void Trace::Command_Refresh_Click()
{
    if (!FichierCourant.isEmpty())
        ChargeFichiers(FichierCourant, true);
}

// Deletes the files of the current selection after a confirmation that names them all.
void Trace::Detruire_Click()
{
    if (FichierCourant.isEmpty()) {
        ui::Ui().MsgBox(T("Vous devez sélectionner un fichier"), ui::Boutons::OK, ui::Icone::Exclamation);
        return;
    }
    const QStringList fichiers = Chemins(FichierCourant);
    const QString question = T("Voulez Détruire le fichier ") + " " + fichiers.join(", ") + " ?";
    // The second button, No, is the default, and any answer but Yes leaves the files alone.
    if (ui::Ui().MsgBox(question, ui::Boutons::OuiNon, ui::Icone::Question, QString(),
                        ui::BoutonDefaut::Deuxieme) != ui::Reponse::Oui)
        return;
    // A file that can't be removed doesn't stop the others; the failures are gathered and shown in
    // a single message.
    QStringList echecs;
    for (const QString& f : fichiers) {
        QFile fichier(f);
        fichier.setPermissions(fichier.permissions() | QFileDevice::WriteOwner);
        if (!fichier.remove())
            echecs << f;
    }
    // Cleared even when some files remain: Refresh then does nothing, and Détruire asks for a
    // file, until another is opened.
    FichierCourant.clear();
    if (!echecs.isEmpty())
        ui::Ui().MsgBox(T("Impossible de détruire le fichier") + " " + echecs.join(", "), ui::Boutons::OK,
                        ui::Icone::Exclamation);
}

// Reads the flow conversion from the controls at the moment of the call. The time multiplier is
// the data attached to the selected entry, not its text; with nothing selected, FacteurDebit's own
// default stands.
FacteurDebit Trace::Facteur() const
{
    FacteurDebit f;
    f.coefficient = LitNombre(ansi::encodeString(CoefImpulsion->text()));
    if (ListeTemps->currentIndex() >= 0)
        f.multiplicateur = ListeTemps->currentData().toDouble();
    return f;
}

// Called back by LitDonnees as it advances. The product is taken first and in 64 bits: 25,000,000
// bytes out of 100,000,000 give 250 of the bar's 1000, and an empty file gives 0 without a
// division.
void Trace::Progression(uint64_t position, uint64_t taille)
{
    // The bar counts in thousandths: a file's length in bytes may not fit its int range.
    ProgressBar->setValue(taille ? static_cast<int>(position * 1000 / taille) : 0);
    // Yield often enough for the window to follow the user, not at every line.
    const int64_t maintenant = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count();
    if (maintenant - derniereCession_ >= 10) {
        // User events are handled inside this call, in the middle of a loading. That is why
        // ChargeFichiers, closeEvent and reject test ChargementEnCours.
        ui::Ui().Cede();
        derniereCession_ = maintenant;
    }
}

// Loads one recording or a group and redraws. With Refresh the values in the controls are kept
// instead of those in the headers. The flag goes up first and comes down only after the lists are
// filled, so nothing that runs while the reading yields can start a second loading.
void Trace::ChargeFichiers(const QString& NomFichier, bool Refresh)
{
    if (ChargementEnCours)
        return;
    ChargementEnCours = true;
    // The coefficient and unit typed by the user were stored at each change, so reading the
    // configuration again brings them back rather than losing them.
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
    // The fields for saving an event give way to those for viewing a recording. NomEvenement keeps
    // its text while hidden, and TraceCourbe may use it as the comment.
    for (QWidget* w : std::initializer_list<QWidget*>{Enregistrer, NomEvenement, LabelNomFichier})
        w->hide();

    // The template comes before the green axis figures set below, so those hold whatever the
    // template chose.
    graphe_->AppliqueTemplate(ChargeTemplate(programfolder::file("Norvane.TEE").toStdString()));
    TChart1->hide();
    for (QCPAxis* axe : {TChart1->xAxis, TChart1->yAxis})
        axe->setTickLabelColor(QColor(0, 255, 0));
    ui::Ui().ChangePointeur(ui::Pointeur::Sablier);

    // Paths keep their letter case: on this system another case names another file.
    double mini = std::numeric_limits<double>::infinity();
    // An empty range to begin with: infinity is above 0, so mini <= maxi fails until a file
    // supplies times, and the time axis is then left alone.
    double maxi = 0;
    bool unLu = false;
    // A NUL in the name marks a group. The first file that can be read clears the model and the
    // later ones add to it: if a.txt fails, b.txt starts the drawing and c.txt joins it. Using |=
    // still tries each file after a success.
    if (CommonDialog1.FileName.contains(QChar(u'\0'))) {
        for (const QString& chemin : Chemins(CommonDialog1.FileName))
            unLu |= TraceCourbe(chemin, !unLu, true, mini, maxi, Refresh);
    } else {
        unLu = TraceCourbe(NomFichier, true, false, mini, maxi, Refresh);
    }
    ui::Ui().ChangePointeur(ui::Pointeur::Defaut);

    graphe_->PermetZoomEtDefilement();
    // Paging off, and usable again whatever a zoom left it.
    Pages->setChecked(false);
    Pages->setEnabled(true);
    ChartPageNavigator->hide();
    // The graph is rebuilt once, after all the files are in the model, not for each one.
    graphe_->Reconstruit();
    TChart1->show();
    // A loading that read nothing leaves the time axis where it was.
    if (unLu && mini <= maxi)
        graphe_->ChangeAxeTemps(mini, maxi);
    TChart1->replot();

    RemplitListes();
    ProgressBar->setValue(ProgressBar->maximum());
    // Lowered before the postponed close, which closeEvent would otherwise refuse again.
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
    // The two lists count differently: the first series, number 0, is entry 1 here because of the
    // "no cursor" line, and entry 3 in Couleurs after the three statistics lines.
    Curseur->addItem(T("Pas de curseur"));
    Couleurs->clear();
    Couleurs->addItems({LabelMoyenne->text(), LabelMin->text(), LabelMax->text()});
    for (const Serie& s : modele_.Series()) {
        Curseur->addItem(QString::fromStdString(s.titre));
        Couleurs->addItem(QString::fromStdString(s.titre));
    }
    Curseur->setCurrentIndex(0);
    Curseur_Click();
    Couleurs->setCurrentIndex(0);
}

// Adds one recording to the model and returns false if it can't be opened, starts with an empty
// line or has fewer than four header fields. Such a failure comes before the model is cleared, so
// the curves already there survive; the comment box, however, has been updated by then. Mini and
// Maxi carry the time range from one file to the next.
bool Trace::TraceCourbe(const QString& Nom_Fichier, bool init, bool Multi, double& Mini, double& Maxi,
                        bool Reload)
{
    // One recording shows its own comment; several keep the box as it is.
    if (!Multi)
        LireCommentaires(Nom_Fichier);
    if (Commentaires->toPlainText().isEmpty())
        Commentaires->setPlainText(NomEvenement->text());

    LecteurEnregistrement lecteur;
    // Ouvre must succeed before the other two questions are asked. Four fields are required
    // because the pressure title is read from entete[3] below.
    if (!lecteur.Ouvre(Nom_Fichier.toStdString()) || lecteur.PremiereLigneVide() ||
        lecteur.Entete().size() < 4)
        return false;
    const std::vector<std::string>& entete = lecteur.Entete();

    if (!Reload) {
        // The unit is taken whenever the header has settings; the coefficient and time unit only
        // if present, otherwise the current values stay. Filling the controls also stores the
        // values through their change handlers, so the next loading starts from them.
        if (const auto r = ReglagesEntete(entete)) {
            if (r->coefficient)
                CoefImpulsion->setText(ansi::decode(*r->coefficient));
            UniteImpulsion->setText(ansi::decode(r->unite));
            if (r->indexTemps)
                ListeTemps->setCurrentIndex(*r->indexTemps);
        }
    }
    if (init) {
        modele_.Vide();
        Maxi = 0;
        Mini = std::numeric_limits<double>::infinity();
    }

    // Comes after the comment box has been filled, since the title is drawn from it.
    graphe_->ChangeTitre(TitreCommentaires());

    const QString titrePression = ansi::decode(entete[3]);
    TChart1->yAxis->setLabel(titrePression);
    LabelPression->setText(titrePression);
    FrameDebit->show();
    // With the unit "Imp." and a time entry "h" the flow axis reads "Imp./h"; with no time unit
    // selected, just "Imp.".
    const QString titreDebit = ListeTemps->currentIndex() < 0
                                   ? UniteImpulsion->text()
                                   : UniteImpulsion->text() + "/" + ListeTemps->currentText();
    TChart1->yAxis2->setLabel(titreDebit);

    ProgressBar->setRange(0, 1000);
    ProgressBar->setValue(0);
    const uint64_t taille = lecteur.Taille();
    // Facteur is read only now, after the header's settings have reached the controls. The second
    // argument is true when the model is still empty, that is, for the first recording drawn.
    DonneesFichier donnees = lecteur.LitDonnees(Facteur(), modele_.Nombre() == 0,
                                                [this, taille](uint64_t p) { Progression(p, taille); });
    // The union of the files' ranges: 10 to 20 followed by 5 to 15 gives 5 to 20. Since Maxi
    // starts at 0, it doesn't go below that.
    Mini = std::min(Mini, donnees.mini);
    Maxi = std::max(Maxi, donnees.maxi);
    // These flags are copied out before donnees is moved into the model, after which its content
    // can no longer be relied on. The count taken before the addition is the index of the new
    // pair: pressure at premiere, flow right after it.
    const bool complet = !donnees.interrompue && !donnees.debitRetire;
    const bool aDesDebits = donnees.aDesDebits;
    const size_t premiere = modele_.Nombre();
    modele_.AjoutePaire(std::move(donnees), titrePression.toStdString(), titreDebit.toStdString());

    // Smoothed lines are added only for a recording shown alone whose reading was neither
    // interrupted nor had its flow withdrawn.
    if (!Multi && complet) {
        const std::string lissee = (u' ' + T("(Lissée)")).toStdString();
        std::vector<Serie>& s = modele_.Series();
        // The series are reached by index at each use: adding a line can move the vector's
        // elements, so a reference to one of them would not outlast the call.
        modele_.AjouteLissage(premiere, kPeriodeLissageInitiale, kCouleurLissagePression,
                              s[premiere].titre + lissee, false);
        modele_.AjouteLissage(premiere + 1, kPeriodeLissageInitiale, kCouleurLissageDebit,
                              s[premiere + 1].titre + lissee, aDesDebits);
        Lissage->setValue(kPeriodeLissageInitiale);
        // The raw flow gives way to its smoothed line. ChargeFichiers rebuilds the graph after
        // this, which is when the choice shows.
        s[premiere + 1].visible = false;
    }
    return true;
}

// The chart's title, made from the comment. With three lines or more the first one is used: "A",
// "B", "C" gives "A". With fewer they are joined without a space: "A", "B" gives "AB". Blank lines
// count, and an empty comment gives an empty title.
QString Trace::TitreCommentaires() const
{
    const QString texte = Commentaires->toPlainText().remove(u'\r');
    const QStringList lignes = texte.split(u'\n');
    return lignes.size() >= 3 ? lignes.front() : QString(texte).remove(u'\n');
}

QString Trace::TexteFichierCommentaires() const
{
    // The text box separates lines with a single line feed, while the file gets a carriage return
    // before each one: "A\nB" is written as "A\r\nB".
    return Commentaires->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void Trace::LireCommentaires(const QString& enregistrement)
{
    // The comment file that EnregistrerCommentaires writes for this name; without one the
    // recording has no comment.
    const std::optional<std::string> texte = chart::LitCommentaires(
        NomCommentaires(programfolder::path().toStdString(), enregistrement.toStdString()));
    // With no comment file the box is emptied, so the previous recording's comment can't linger;
    // TraceCourbe then puts the event's name there, if there is one.
    Commentaires->setPlainText(ansi::decode(texte.value_or(std::string())));
}

// Writes the comment box to the file that LireCommentaires looks for. Despite its name, repertoire
// takes the recording's name, from which NomCommentaires derives the path. An empty name or a
// failed write shows a message and returns false.
bool Trace::EnregistrerCommentaires(const QString& repertoire)
{
    if (repertoire.isEmpty()) {
        ui::Ui().MsgBox("Vous devez saisir un fichier", ui::Boutons::OK, ui::Icone::Exclamation);
        return false;
    }
    const QString chemin = QString::fromStdString(
        NomCommentaires(programfolder::path().toStdString(), repertoire.toStdString()));
    const bool ecrit =
        ansi::writeLines(chemin, ansi::TextFileWriter::Mode::Create, {TexteFichierCommentaires()});
    if (!ecrit)
        ui::Ui().MsgBox(T("Impossible d'écrire le fichier des commentaires") + " " + chemin, ui::Boutons::OK,
                        ui::Icone::Exclamation);
    return ecrit;
}

} // namespace chart
