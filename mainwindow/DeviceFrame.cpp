/*
 * Builds the left-column panel of the connected logger and writes into its labels and gauges the
 * values it is handed. The constructor creates the controls from a design table, and the montre
 * methods then change them one group at a time. The widgets are the only store: version(),
 * serie(), tensionPile() and capacite() read back what is on display, so they return whatever was
 * last shown. The gauge range has to be set before its fill.
 */
#include "mainwindow/DeviceFrame.h"

#include "foundation/Gestion_Date.h"
#include "foundation/UserNumber.h"
#include "platform/ui/Twips.h"
#include "service/functions/ProductionReport.h"

namespace mainwindow {

namespace {

// Bounds of the battery gauge in raw units of the identity reply. Multiplied by kVoltsParPoint
// they are about 2.96 V and 4.21 V.
constexpr int kBatterieMini = 111;
constexpr int kBatterieMaxi = 158;
constexpr float kVoltsParPoint = 0.0266666f;

// The right edge of the left column, in twips: the settings column starts there.
constexpr int kDroiteTwips = 4680;

} // namespace

// The translator is kept by reference and used again by later calls, so it must outlive the panel.
DeviceFrame::DeviceFrame(QWidget* zone, ui::CaptionRegistry& registre, const ui::Translator& T)
    : Panel(zone), T(T)
{
    // The height is the difference of two converted edges, not the conversion of a difference, so
    // rounding cannot shift the bottom away from the pixel that kBasTwips itself converts to.
    setGeometry(0, ui::twipsToPixels(kHautTwips), ui::twipsToPixels(kDroiteTwips),
                ui::twipsToPixels(kBasTwips) - ui::twipsToPixels(kHautTwips));
    // Design order; the panel's own rectangles start at its top.
    constexpr int h = kHautTwips;
    // clang-format off
    const ui::ControlSpec design[] = {
        {SDCardState, "SDCardState", nullptr, {132, 2244 - h, 4455, 255}, "SDCardState"},
        // The memory captions end above the gauge, as the summary lines end above each other.
        {Capacite, "Capacite", nullptr, {120, 2280 - h, 1680, 240}, "Remplissage mémoire"},
        {ValeurCapacite, "ValeurCapacite", nullptr, {1800, 2280 - h, 2775, 240}, "ValeurCapacite"},
        {ProgressBar1, "ProgressBar1", nullptr, {120, 2520 - h, 4455, 255}, ""},
        {Frame6, "Frame6", nullptr, {135, 3000 - h, 4455, 2220}, "Frame6"},
        {LabelVersion, "LabelVersion", "Frame6", {120, 300, 2000, 255}, "Version"},
        {Version, "Version", "Frame6", {2160, 300, 2175, 255}, "--"},
        {LabelNumeroSerie, "LabelNumeroSerie", "Frame6", {120, 600, 2000, 255}, "N° Série"},
        {NumeroSerie, "NumeroSerie", "Frame6", {2160, 600, 2175, 255}, "--"},
        {Label2, "Label2", "Frame6", {120, 900, 2000, 255}, "Date courante"},
        {DateCourante, "DateCourante", "Frame6", {2160, 900, 2175, 255}, "--"},
        {Label6, "Label6", "Frame6", {120, 1200, 2000, 255}, "Date de prochaine mesure"},
        {ProchaineMesure, "ProchaineMesure", "Frame6", {2160, 1200, 2175, 255}, "--"},
        {LabelTensionPile, "LabelTensionPile", "Frame6", {120, 1500, 2000, 255}, "Tension Pile  (Volts)"},
        {TensionPile, "TensionPile", "Frame6", {2160, 1500, 2175, 255}, "--"},
        {VMIN, "VMIN", "Frame6", {120, 1830, 600, 255}, "Min."},
        {ProgressBar3, "ProgressBar3", "Frame6", {780, 1830, 2940, 255}, ""},
        {VMAX, "VMAX", "Frame6", {3780, 1830, 555, 255}, "Max."},
    };
    // clang-format on
    ui::buildControls(this, design, registre);
    // Has to follow buildControls: the pointer is null until the table has been built.
    ValeurCapacite->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString DeviceFrame::version() const
{
    return Version->text();
}

// Writes the same label as montreIdentite, so the later of the two calls decides what version()
// returns.
void DeviceFrame::montreVersion(const QString& texte)
{
    Version->setText(texte);
}

QString DeviceFrame::serie() const
{
    return NumeroSerie->text();
}

void DeviceFrame::montreSerie(const QString& texte)
{
    NumeroSerie->setText(texte);
}

QString DeviceFrame::tensionPile() const
{
    return TensionPile->text();
}

// Shows r1, r2 and r4 in the form "(r1) r2.r4", without padding: 2 and 5 appear as 2.5. This is
// display text, not the number VersionAppareilDe computes.
void DeviceFrame::montreIdentite(const loggerlink::IdentityReply& id)
{
    Version->setText(QStringLiteral("(%1) %2.%3").arg(id.typeAppareil).arg(id.version1).arg(id.version2));
    ProgressBar3->setRange(kBatterieMini, kBatterieMaxi);
    // A reading outside 111 to 158 leaves the bar where it was, while the voltage text still
    // follows it: 100 shows about 2.67 V with an unmoved bar.
    if (id.batterie >= kBatterieMini && id.batterie <= kBatterieMaxi)
        ProgressBar3->setValue(id.batterie);
    TensionPile->setText(usernumber::fixed(static_cast<float>(id.batterie) * kVoltsParPoint, 2, false) +
                         QStringLiteral(" V."));
}

void DeviceFrame::montreHorloge(double secondes)
{
    DateCourante->setText(Gestion_Date::SecondesEnDate(secondes));
}

void DeviceFrame::montreProchaineMesure(double secondes)
{
    ProchaineMesure->setText(Gestion_Date::SecondesEnDate(secondes));
}

void DeviceFrame::montreCarteSD(bool presente)
{
    SDCardState->setText(T(presente ? QStringLiteral("SD CARD Present") : QStringLiteral("SD CARD Absent")));
    // Works on a copy of the label's own palette, so only the text colour changes. Both colours
    // are set explicitly, which lets a card that comes back turn the red caption black again.
    QPalette couleur = SDCardState->palette();
    couleur.setColor(QPalette::WindowText, presente ? Qt::black : Qt::red);
    SDCardState->setPalette(couleur);
}

void DeviceFrame::montreCapacite(uint32_t capacite)
{
    // The pass through float keeps whole numbers exact up to 16777216; beyond that the range may
    // be rounded. A capacity of 0 gives the range 0 to 0, which Qt draws as a busy indicator.
    ProgressBar1->setRange(0, static_cast<int>(static_cast<float>(capacite)));
}

int DeviceFrame::capacite() const
{
    // The gauge's maximum is the only copy of the capacity, so changing the range for display
    // reasons would change this result.
    return ProgressBar1->maximum();
}

void DeviceFrame::montreRemplissage(const QString& valeur, int enregistrements, bool records)
{
    // When records is false the caption keeps the text it has.
    if (records)
        Capacite->setText(T(QStringLiteral("Records")));
    ValeurCapacite->setText(valeur);
    // QProgressBar ignores a value outside its range, so montreCapacite must come first: with a
    // maximum of 100, a fill of 5000 would leave the bar unmoved.
    ProgressBar1->setValue(enregistrements);
}

void DeviceFrame::disposition(bool carteSD)
{
    // The card caption lies over the same strip of the panel as the memory captions, 2244 to 2499
    // twips against 2280 to 2520, so the two groups must never be visible together.
    for (QWidget* w : std::initializer_list<QWidget*>{ProgressBar1, Capacite, ValeurCapacite})
        w->setVisible(!carteSD);
    SDCardState->setVisible(carteSD);
}

// Copies the texts as displayed, captions in the current language included. It fills just these
// eight fields and leaves the rest of r untouched; the next measurement is not among them.
void DeviceFrame::releve(service::ScreenReadings& r) const
{
    r.LabelVersion = LabelVersion->text();
    r.Version = Version->text();
    r.LabelNumeroSerie = LabelNumeroSerie->text();
    r.NumeroSerie = NumeroSerie->text();
    r.Label2 = Label2->text();
    r.DateCourante = DateCourante->text();
    r.LabelTensionPile = LabelTensionPile->text();
    r.TensionPile = TensionPile->text();
}

} // namespace mainwindow
