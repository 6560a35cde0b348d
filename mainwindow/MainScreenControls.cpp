#include "mainwindow/MainScreenControls.h"

#include "foundation/Gestion_Date.h"
#include "platform/ui/DesignFont.h"
#include "platform/ui/Twips.h"

#include <QHash>
#include <type_traits>

namespace mainwindow {

Image::Image(QWidget* parent) : QLabel(parent)
{
    setScaledContents(true);
}

namespace {

using M = MainScreenControls;

template <class W> constexpr ControlKind kindOf()
{
    if constexpr (std::is_same_v<W, Image>)
        return ControlKind::Picture;
    else if constexpr (std::is_same_v<W, QLabel>)
        return ControlKind::Label;
    else if constexpr (std::is_same_v<W, QPushButton>)
        return ControlKind::Button;
    else if constexpr (std::is_same_v<W, QLineEdit>)
        return ControlKind::TextBox;
    else if constexpr (std::is_same_v<W, QComboBox>)
        return ControlKind::ComboBox;
    else if constexpr (std::is_same_v<W, QRadioButton>)
        return ControlKind::Option;
    else if constexpr (std::is_same_v<W, QCheckBox>)
        return ControlKind::CheckBox;
    else if constexpr (std::is_same_v<W, QGroupBox>)
        return ControlKind::Frame;
    else if constexpr (std::is_same_v<W, QDateEdit> || std::is_same_v<W, QTimeEdit>)
        return ControlKind::DatePicker;
    else {
        static_assert(std::is_same_v<W, QProgressBar>);
        return ControlKind::Gauge;
    }
}

// The ends of logger time, a signed 32-bit count of seconds: a start outside them has
// no count. Neither lies in a leap year, so they are the plain calendar instants.
const QDate kPremierJour(1901, 12, 13);
const QTime kPremiereHeure(20, 45, 52);
const QDate kDernierJour(2038, 1, 19);
const QTime kDerniereHeure(3, 14, 7);

struct Made {
    QWidget* widget;
    ControlKind kind;
};

template <class W> Made made(W*& slot, QWidget* parent)
{
    slot = new W(parent);
    return {slot, kindOf<W>()};
}

template <auto Member> Made make(M& c, QWidget* parent)
{
    return made(c.*Member, parent);
}

template <auto Member, std::size_t I> Made makeAt(M& c, QWidget* parent)
{
    return made((c.*Member)[I], parent);
}

// One control of the design: its member, its name (the translation key), the frame
// it sits in, its rectangle in twips relative to that frame, its design text.
struct ControlSpec {
    Made (*create)(M&, QWidget*);
    const char* name;
    const char* frame; // nullptr: the client area
    int left, top, width, height;
    const char* text;
    bool visible = true;
};

#define CTL(member) &make<&M::member>, #member
#define CTL_AT(member, i) &makeAt<&M::member, i>, #member

constexpr bool kHidden = false;

// Design order; frames come before the controls they hold.
const ControlSpec kDesign[] = {
    // Left column, top.
    {CTL(Image1), nullptr, 120, 240, 1815, 1815, ""},
    {CTL(ListeLangues), nullptr, 2520, 240, 2055, 315, ""},
    {CTL(Lire), nullptr, 2190, 585, 2415, 255, "Lire les paramètres"},
    {CTL(Ecrire), nullptr, 2190, 854, 2415, 255, "Ecrire les paramètres"},
    {CTL(LireSD), nullptr, 2190, 1123, 2415, 255, "Importer des valeurs"},
    {CTL(DateDemarrage), nullptr, 2190, 1392, 2415, 255, "Démarrage immédiat"},
    {CTL(VoirLesValeurs), nullptr, 2190, 1661, 2415, 255, "Voir les valeurs"},
    {CTL(Sortir), nullptr, 2190, 1932, 2415, 255, "Quitter l'application"},
    // Left column, memory.
    {CTL(SDCardState), nullptr, 132, 2244, 4455, 255, "SDCardState"},
    // The memory captions end above the gauge, as the summary lines end above each other.
    {CTL(Capacite), nullptr, 120, 2280, 1680, 240, "Remplissage mémoire"},
    {CTL(ValeurCapacite), nullptr, 1800, 2280, 2775, 240, "ValeurCapacite"},
    {CTL(ProgressBar1), nullptr, 120, 2520, 4455, 255, ""},
    // Left column, device.
    {CTL(Frame6), nullptr, 135, 3000, 4455, 2220, "Frame6"},
    {CTL(LabelVersion), "Frame6", 120, 300, 2000, 255, "Version"},
    {CTL(Version), "Frame6", 2160, 300, 2175, 255, "--"},
    {CTL(LabelNumeroSerie), "Frame6", 120, 600, 2000, 255, "N° Série"},
    {CTL(NumeroSerie), "Frame6", 2160, 600, 2175, 255, "--"},
    {CTL(Label2), "Frame6", 120, 900, 2000, 255, "Date courante"},
    {CTL(DateCourante), "Frame6", 2160, 900, 2175, 255, "--"},
    {CTL(Label6), "Frame6", 120, 1200, 2000, 255, "Date de prochaine mesure"},
    {CTL(ProchaineMesure), "Frame6", 2160, 1200, 2175, 255, "--"},
    {CTL(LabelTensionPile), "Frame6", 120, 1500, 2000, 255, "Tension Pile  (Volts)"},
    {CTL(TensionPile), "Frame6", 2160, 1500, 2175, 255, "--"},
    {CTL(VMIN), "Frame6", 120, 1830, 600, 255, "Min."},
    {CTL(ProgressBar3), "Frame6", 780, 1830, 2940, 255, ""},
    {CTL(VMAX), "Frame6", 3780, 1830, 555, 255, "Max."},
    // Left column, summary.
    {CTL(ResumeAcquisition), nullptr, 120, 5280, 4455, 225, "ResumeBuffer"},
    {CTL(ResumeBuffer), nullptr, 120, 5520, 4455, 225, "ResumeBuffer"},
    {CTL(ResumeSeuil), nullptr, 120, 5760, 4455, 225, "ResumeBuffer"},
    {CTL(ResumePeriodeTrigger), nullptr, 120, 5985, 4455, 225, "ResumeBuffer"},
    {CTL(ResumeMonoCoup), nullptr, 120, 6225, 4455, 225, "ResumeBuffer"},
    // Left column, bottom.
    {CTL(Infos), nullptr, 120, 6705, 4455, 255, "Infos", kHidden},
    {CTL(ProgressBar2), nullptr, 0, 6960, 4455, 135, "", kHidden},
    {CTL(LabelNbMesures), nullptr, 120, 7140, 3480, 255, "Nombre de mesures avant déclenchement", kHidden},
    {CTL(NbMesures), nullptr, 3720, 7110, 615, 285, "0", kHidden},
    // Middle column.
    {CTL(Check_advanced), nullptr, 4716, 228, 3000, 255, "Advanced Options"},
    {CTL(Frame5), nullptr, 4680, 492, 4455, 2460, "Frame5", kHidden},
    {CTL(Label1), "Frame5", 120, 240, 2280, 255, "Capteur"},
    {CTL(ListeEchelles), "Frame5", 2415, 210, 1920, 315, ""},
    {CTL(Label3), "Frame5", 120, 570, 2280, 255, "Unités"},
    {CTL(ListeUnites), "Frame5", 2415, 540, 1920, 315, ""},
    {CTL(LabelPeriodeEchantillonnage), "Frame5", 120, 900, 2280, 255, "Période Echantillonnage"},
    {CTL(ListePeriodeEchantillonage), "Frame5", 2415, 870, 1185, 315, ""},
    {CTL(DureeSaisie), "Frame5", 3660, 885, 675, 285, "0", kHidden},
    {CTL(Label7), "Frame5", 120, 1230, 2280, 255, "Date début d'enregistrement"},
    {CTL(DTPicker1), "Frame5", 2415, 1200, 1230, 315, ""},
    {CTL_AT(AMPM, 0), "Frame5", 3660, 1230, 675, 255, "12h"},
    {CTL(Label9), "Frame5", 120, 1560, 2280, 255, "Heure début d'enregistrement"},
    {CTL(DTPicker2), "Frame5", 2415, 1530, 1230, 315, ""},
    {CTL_AT(AMPM, 1), "Frame5", 3660, 1560, 675, 255, "24h"},
    {CTL(Label8), "Frame5", 120, 1890, 2280, 255, "Durée de l'enregistrement"},
    {CTL(DureeEnregistrement), "Frame5", 2415, 1890, 1920, 255, "DureeEnregistrement"},
    {CTL(Label5), "Frame5", 120, 2160, 2280, 255, "Date de fin d'enregistrement"},
    {CTL(DerniereMesure), "Frame5", 2415, 2160, 1920, 255, "DerniereMesure"},
    {CTL(Frame2), nullptr, 4692, 3168, 4455, 636, "Frame2", kHidden},
    {CTL(BufferTournant), "Frame2", 120, 270, 2040, 255, "Buffer tournant"},
    {CTL(BufferNonTournant), "Frame2", 2280, 270, 2055, 255, "Buffer non tournant"},
    {CTL(Frame3), nullptr, 4680, 3828, 4455, 540, "Frame3", kHidden},
    {CTL(PasDeSeuil), "Frame3", 120, 240, 1380, 255, "Pas de seuil"},
    {CTL(UnSeuil), "Frame3", 1560, 240, 1320, 255, "Seuil"},
    {CTL(DeuxSeuils), "Frame3", 2940, 240, 1395, 255, "Bande"},
    {CTL(Frame1), nullptr, 4680, 4368, 4455, 2100, "Frame1", kHidden},
    {CTL(PressionAbsolue), "Frame1", 120, 240, 2400, 255, "Pression absolue"},
    {CTL(LabelSeuil2), "Frame1", 120, 600, 2400, 255, "Seuil2 (bar)"},
    {CTL(Seuil2), "Frame1", 2640, 570, 1095, 285, "0"},
    {CTL(LabelSeuil1), "Frame1", 120, 960, 2400, 255, "Seuil 1 (bar)"},
    {CTL(Seuil1), "Frame1", 2640, 930, 1095, 285, "0"},
    {CTL(Label10), "Frame1", 120, 1320, 2400, 255, "2nd période échantillonnage"},
    {CTL(PeriodeTrigger), "Frame1", 2640, 1290, 1695, 315, ""},
    {CTL(OneShot), "Frame1", 120, 1680, 1380, 255, "Mono-coup"},
    {CTL(AuDessus), "Frame1", 1560, 1680, 1320, 255, "Au dessus"},
    {CTL(AuDessous), "Frame1", 2940, 1680, 1395, 255, "Au dessous"},
    {CTL(Frame4), nullptr, 4680, 6480, 4455, 855, "Frame4", kHidden},
    {CTL(Label4), "Frame4", 120, 240, 4215, 255, "Commentaires (14 caractères)"},
    {CTL(Commentaire), "Frame4", 120, 510, 4215, 285, ""},
    // The pulse settings of the loggers that count pulses, below the frames every logger
    // shows, so that they cover none of them.
    {CTL(FrameFlowParameter), nullptr, 4680, 7380, 4455, 888, "Flow Parameters", kHidden},
    {CTL(CoefImpulsion), "FrameFlowParameter", 120, 360, 1200, 285, "100"},
    {CTL(UniteImpulsion), "FrameFlowParameter", 1440, 360, 1200, 285, "Gallon"},
    {CTL(ListeTemps), "FrameFlowParameter", 2760, 345, 1575, 315, ""},
    // Service strip: clock correction and serial number, wholly beyond the narrow
    // window's outer width (9300), however thin the frame is.
    {CTL(Labelcorrection), nullptr, 9330, 240, 2040, 255, "Time Correction (s)"},
    {CTL_AT(ValeurCorrection, 0), nullptr, 11430, 210, 975, 285, ""},
    {CTL_AT(ValeurCorrection, 1), nullptr, 12480, 210, 975, 285, ""},
    {CTL(CommandCorrection), nullptr, 11430, 570, 2025, 285, "Apply Correction"},
    {CTL(LabelSaisieNSerie), nullptr, 9330, 1020, 2040, 255, "Serial number Input"},
    {CTL(ValeurNumeroSerie), nullptr, 11430, 990, 2025, 285, ""},
    {CTL(ProgNumeroSerie), nullptr, 9330, 1380, 2025, 285, "Program serial number"},
    {CTL(RAZNumeroSerie), nullptr, 11430, 1380, 2025, 285, "Serial number RAZ  "},
    // Service strip, hidden: memory pointers, read-out, tests, context, flash.
    {CTL(Label16), nullptr, 10200, 1800, 900, 255, "Page", kHidden},
    {CTL(Label17), nullptr, 11160, 1800, 900, 255, "Buffer", kHidden},
    {CTL(LabelEcriture), nullptr, 9240, 2100, 900, 255, "LabelEcriture", kHidden},
    {CTL(PageEcriture), nullptr, 10200, 2070, 900, 285, "", kHidden},
    {CTL(BufferEcriture), nullptr, 11160, 2070, 900, 285, "", kHidden},
    {CTL(LabelLecture), nullptr, 9240, 2430, 900, 255, "LabelLecture", kHidden},
    {CTL(PageLecture), nullptr, 10200, 2400, 900, 285, "", kHidden},
    {CTL(BufferLecture), nullptr, 11160, 2400, 900, 285, "", kHidden},
    {CTL(LireValeurs), nullptr, 11328, 2508, 2415, 255, "Lire les valeurs", kHidden},
    {CTL(TestDebitON), nullptr, 12330, 2805, 1170, 465, "Test Debit ON", kHidden},
    {CTL(TestDebitOFF), nullptr, 12330, 3255, 1170, 465, "Test Debit OFF", kHidden},
    {CTL(LireEeprom), nullptr, 9240, 2805, 2415, 255, "Lire contexte", kHidden},
    {CTL(Command2), nullptr, 9240, 3135, 2415, 255, "Lire les resets", kHidden},
    {CTL(LabelNombredereset), nullptr, 9240, 3480, 1620, 255, "Nombre de reset", kHidden},
    {CTL(NbReset), nullptr, 10920, 3450, 1200, 285, "", kHidden},
    {CTL(Label13), nullptr, 9240, 3810, 1620, 255, "Date de dernier reset", kHidden},
    {CTL(DateDernierReset), nullptr, 10920, 3780, 2400, 285, "", kHidden},
    {CTL(LireLaFlash), nullptr, 9240, 4200, 1950, 255, "Lire la flash", kHidden},
    {CTL(EcrireLaFlash), nullptr, 11280, 4200, 1950, 255, "Ecrire  la flash", kHidden},
    {CTL(page), nullptr, 9240, 4530, 900, 285, "0", kHidden},
    {CTL(offset), nullptr, 10200, 4530, 900, 285, "0", kHidden},
    {CTL(resultat), nullptr, 11160, 4530, 2280, 285, "", kHidden},
    {CTL(ResultatMesure), nullptr, 9240, 4890, 4200, 285, "", kHidden},
    {CTL(LireValeursPage), nullptr, 9240, 5250, 2415, 255, "Lire les valeurs par page", kHidden},
    {CTL(Label11), nullptr, 9240, 5580, 1320, 255, "Page de début", kHidden},
    {CTL(PageDebut), nullptr, 10620, 5550, 700, 285, "", kHidden},
    {CTL(Label12), nullptr, 11400, 5580, 1140, 255, "Page de fin", kHidden},
    {CTL(PageFin), nullptr, 12600, 5550, 700, 285, "", kHidden},
    {CTL(FrameTest), nullptr, 9195, 5940, 4215, 960, "Auto Test", kHidden},
    {CTL(codetest), "FrameTest", 105, 255, 1560, 255, "Code du test"},
    {CTL(Valeurcodetest), "FrameTest", 2625, 225, 1305, 285, ""},
    {CTL(ResultatTest), "FrameTest", 75, 555, 1560, 255, "Mesure Test (points)"},
    {CTL(Mesuretest), "FrameTest", 2625, 525, 1305, 285, ""},
    {CTL(Test), "FrameTest", 1305, 1020, 2055, 150, "Résultats du test"},
    {CTL(LireValeurDetectionCapteur), nullptr, 9315, 7005, 2445, 255, "Lire Valeur Detection Capteur",
     kHidden},
    {CTL(ValeurDetectionCapteur), nullptr, 12060, 7005, 1410, 285, "", kHidden},
    {CTL(labelecart), nullptr, 9240, 7440, 1000, 255, "--", kHidden},
};

#undef CTL
#undef CTL_AT

void setDesignText(const Made& m, const QString& text)
{
    switch (m.kind) {
    case ControlKind::Label:
        static_cast<QLabel*>(m.widget)->setText(text);
        break;
    case ControlKind::Button:
    case ControlKind::Option:
    case ControlKind::CheckBox:
        static_cast<QAbstractButton*>(m.widget)->setText(text);
        break;
    case ControlKind::TextBox:
        static_cast<QLineEdit*>(m.widget)->setText(text);
        break;
    case ControlKind::Frame:
        static_cast<QGroupBox*>(m.widget)->setTitle(text);
        break;
    default:
        break;
    }
}

QRect twipsRect(const ControlSpec& s)
{
    return {ui::twipsToPixels(s.left), ui::twipsToPixels(s.top), ui::twipsToPixels(s.width),
            ui::twipsToPixels(s.height)};
}

} // namespace

void MainScreenControls::CreeControles(QWidget* zone)
{
    zone->setFixedSize(ui::twipsToPixels(kLargeurZoneTwips), ui::twipsToPixels(kHauteurZoneTwips));
    ui::setDesignFont(zone);
    QHash<QString, QWidget*> frames;
    for (const ControlSpec& s : kDesign) {
        QWidget* parent = s.frame ? frames.value(QString::fromLatin1(s.frame)) : zone;
        Q_ASSERT(parent);
        const Made m = s.create(*this, parent);
        const QString name = QString::fromLatin1(s.name);
        m.widget->setObjectName(name);
        m.widget->setGeometry(twipsRect(s));
        setDesignText(m, QString::fromUtf8(s.text));
        m.widget->setVisible(s.visible);
        if (m.kind == ControlKind::Frame)
            frames.insert(name, m.widget);
        Registre.add(name, m.widget, m.kind);
    }

    // Design properties the table does not carry.
    ValeurCapacite->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* l : {ResumeAcquisition, ResumeBuffer, ResumeSeuil, ResumePeriodeTrigger, ResumeMonoCoup}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        l->setPalette(p);
    }
    // LireValeurs takes the place of LireSD in the left column, and its place in the Tab
    // order with it.
    QWidget::setTabOrder(LireSD, LireValeurs);
    NbMesures->setMaxLength(3);
    UniteImpulsion->setMaxLength(8);
    Commentaire->setMaxLength(14);
    Valeurcodetest->setEnabled(false);
    Mesuretest->setEnabled(false);
    BufferTournant->setChecked(true);
    AMPM[1]->setChecked(true);
    // The date shows in the user's short date, as every date text of the program does.
    if (const QString format = Gestion_Date::LitFormatDate(); !format.isEmpty())
        DTPicker1->setDisplayFormat(format);
    DTPicker2->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    LimiteDemarrage();
}

void MainScreenControls::LimiteDemarrage()
{
    DTPicker1->setDateRange(kPremierJour, kDernierJour);
    const auto limiteHeure = [this](QDate jour) {
        DTPicker2->setTimeRange(jour == kPremierJour ? kPremiereHeure : QTime(0, 0),
                                jour == kDernierJour ? kDerniereHeure : QTime(23, 59, 59, 999));
    };
    limiteHeure(DTPicker1->date());
    QObject::connect(DTPicker1, &QDateEdit::dateChanged, DTPicker2, limiteHeure);
}

} // namespace mainwindow
