/*
 * Runs a logger's one- or two-point pressure calibration from a dialog. Reading fetches the
 * identity, the date and the points, and fills both the boxes and the shared device state.
 * Entering converts the typed pressure to raw points and writes it, then the date with its scale;
 * leaving either moves on to the second point or ends the mode and reads everything again.
 * PointEnCours tells which point the next write carries, while echelle_ and unite_ fix what
 * pressures are converted over. Exchanges need an open session, which the click handlers and
 * Termine hold for the other helpers.
 */
#include "service/dialogs/CalibrationWindow.h"

#include "foundation/Gestion_Date.h"
#include "foundation/Rounding.h"
#include "foundation/UserNumber.h"
#include "foundation/XML.h"
#include "link/protocol/PressureConversion.h"
#include "platform/ui/DesignFont.h"
#include "platform/ui/DesignTable.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UiServices.h"
#include "service/functions/CalibrationPoints.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace service {

namespace {

using loggerlink::TamponEntete;

} // namespace

Etalonnage::Etalonnage(loggerlink::DeviceState& etat, loggerlink::Multiusb& usb,
                       loggerlink::TavroCommands& commandes, const loggerlink::Selections& selections,
                       ScaleLists listes)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      etat_(etat), usb_(usb), commandes_(commandes), selections_(selections), listes_(std::move(listes))
{
    setObjectName(QStringLiteral("Etalonnage"));
    setWindowTitle(QStringLiteral("Etalonnage"));
    ui::setDesignFont(this);
    setFixedSize(ui::twipsToPixels(6975), ui::twipsToPixels(2430));

    // clang-format off
    const ui::ControlSpec design[] = {
        {LabelDateEtalonnage, "LabelDateEtalonnage", nullptr, {105, 135, 1935, 255}, "Date d'étalonnage"},
        {ValeurDateEtalonnage, "ValeurDateEtalonnage", nullptr, {2115, 135, 2205, 255}, "---"},
        {LabelCapteurEtalonnage, "LabelCapteurEtalonnage", nullptr, {105, 540, 1965, 255},
         "Capteur étalonné"},
        {ValeurCapteurEtalonnage, "ValeurCapteurEtalonnage", nullptr, {2115, 540, 1380, 255}, "---"},
        // Point 1.
        {Labeltextepressionreelle[0], "Labeltextepressionreelle", nullptr, {105, 930, 1740, 255},
         "Pression réelle"},
        {ValeurPressionReelle[0], "ValeurPressionReelle", nullptr, {2115, 915, 795, 285}, "0"},
        {Labelpressionreelle[0], "Labelpressionreelle", nullptr, {2970, 930, 915, 255}, "Pression"},
        {Labeltextepressionlue[0], "Labeltextepressionlue", nullptr, {105, 1275, 1740, 255}, "Pression lue"},
        {ValeurPressionLue[0], "ValeurPressionLue", nullptr, {2115, 1275, 540, 255}, "0"},
        {Labelpressionlue[0], "Labelpressionlue", nullptr, {2970, 1275, 915, 255}, "Pression"},
        // Point 2.
        {Labeltextepressionreelle[1], "Labeltextepressionreelle", nullptr, {105, 1635, 1740, 255},
         "Pression réelle"},
        {ValeurPressionReelle[1], "ValeurPressionReelle", nullptr, {2115, 1620, 795, 285}, "0"},
        {Labelpressionreelle[1], "Labelpressionreelle", nullptr, {2970, 1635, 915, 255}, "Pression"},
        {Labeltextepressionlue[1], "Labeltextepressionlue", nullptr, {105, 1980, 1590, 255},
         "Pression lue 2"},
        {ValeurPressionLue[1], "ValeurPressionLue", nullptr, {2145, 1980, 540, 255}, "0"},
        {Labelpressionlue[1], "Labelpressionlue", nullptr, {2985, 1980, 915, 255}, "Pression"},
        {LireEtalonnage, "LireEtalonnage", nullptr, {3945, 210, 2805, 285}, "Lire les valeurs d'étalonnage"},
        {EntrerEtalonnage, "EntrerEtalonnage", nullptr, {3960, 645, 2805, 285}, "Passer en mode étalonnage"},
        {SortirEtalonnage, "SortirEtalonnage", nullptr, {3945, 1095, 2805, 285}, "Sortir du mode étalonnage"},
        {Sortir, "Sortir", nullptr, {3945, 1530, 2805, 285}, "Sortir"},
    };
    // clang-format on
    ui::buildControls(this, design, registre_);
    // Sortir is the default button; Escape (the cancel button) closes the dialog as it does.
    Sortir->setDefault(true);
    setTabOrder(EntrerEtalonnage, SortirEtalonnage);
    EntrerEtalonnage->setFocus();

    connect(LireEtalonnage, &QPushButton::clicked, this, [this] { LireEtalonnage_Click(); });
    connect(EntrerEtalonnage, &QPushButton::clicked, this, [this] { EntrerEtalonnage_Click(); });
    connect(SortirEtalonnage, &QPushButton::clicked, this, [this] { SortirEtalonnage_Click(); });
    connect(Sortir, &QPushButton::clicked, this, [this] { Sortir_Click(); });
    // Comes last because it translates and fills the controls built above, and already exchanges
    // frames with the logger.
    Form_Load();
}

void Etalonnage::Form_Load()
{
    setWindowTitle(T(QStringLiteral("mnuEtalonnage")));
    // AffichePoints numbers the captions from the text the labels hold, so the translated texts
    // have to be in place before it runs.
    registre_.TraduitTitres(T);
    PointEnCours = 0;
    AffichePoints(0);
    // Starting values for the read below: the unit is replaced as soon as the date reply arrives,
    // the scale only when that reply carries a date. Without a reply both stay those of the main
    // window.
    echelle_ = listes_.echelle;
    UniteAffichee(listes_.unite);
    for (int i = 0; i < 2; ++i) {
        ValeurPressionReelle[i]->setText(QStringLiteral("0"));
        ValeurPressionLue[i]->setText(QStringLiteral("0"));
    }
    LireEtalonnage_Click();
    // Reached whether or not the read succeeded, so a silent logger still leaves the dialog ready
    // for point 1.
    EtatRepos();
}

// An index outside the list, such as -1, blanks the unit labels, since QStringList::value gives an
// empty string there. The index is kept as it is, and Conversion makes its own range check before
// using it.
void Etalonnage::UniteAffichee(int unite)
{
    unite_ = unite;
    for (int i = 0; i < 2; ++i) {
        Labelpressionlue[i]->setText(listes_.unites.value(unite));
        Labelpressionreelle[i]->setText(listes_.unites.value(unite));
    }
}

// Puts the buttons and boxes in the state for sending point 1. PointEnCours is left alone, so
// callers set it to 0 themselves.
void Etalonnage::EtatRepos()
{
    SortirEtalonnage->setEnabled(false);
    EntrerEtalonnage->setEnabled(true);
    Sortir->setEnabled(true);
    ValeurPressionReelle[0]->setEnabled(true);
    ValeurPressionReelle[1]->setEnabled(false);
}

// An empty result and false mean different things: empty is no reply, false is a logger with two
// points. Callers test the optional before they look at its value.
std::optional<bool> Etalonnage::Identifie()
{
    TamponEntete b{};
    if (!commandes_.Envoi_Entete(loggerlink::CmdLitIdentite, b, true))
        return std::nullopt;
    return loggerlink::UnSeulPoint(loggerlink::ReponseDe(b));
}

std::optional<loggerlink::Selections> Etalonnage::Conversion() const
{
    // The indexing of facteurs below has no check of its own, so -1 and indexes past the list are
    // turned away here. The scale index is left to the limits lookup, which gives no value when it
    // finds none.
    if (unite_ < 0 || unite_ >= listes_.facteurs.size())
        return std::nullopt;
    const std::optional<XML::ScaleLimits> limites =
        XML::LitLimitesEchelle(selections_.Langue, static_cast<int16_t>(echelle_));
    if (!limites)
        return std::nullopt;
    return loggerlink::Selections{selections_.Langue, listes_.facteurs[unite_], limites->bas, limites->haut};
}

// parametre is what the logger is asked for, element the row of boxes to fill: a one-point logger
// is asked for 0, shown in row 0, and a two-point logger for 1 and 2, shown in rows 0 and 1.
bool Etalonnage::LitPoint(uint8_t parametre, int element,
                          const std::optional<loggerlink::Selections>& conversion, double& valeur,
                          double& mesure)
{
    // The dialog takes the point whatever its echo.
    const std::optional<loggerlink::CalibrationPointRead> lu = commandes_.LitPointEtalonnage(parametre);
    if (!lu)
        return false;
    // The callers pass fields of etat_.etalonnage here, so the raw values reach the device state
    // before Donne_Pression, which is given that same state, formats them.
    valeur = lu->point.reference;
    mesure = lu->point.mesure;
    // Without a scale and unit to show it in, a point has no pressure to show.
    const auto pression = [&conversion, this](double points) {
        return conversion ? usernumber::fixed(
                                loggerlink::Donne_Pression(etat_, *conversion, points, false, false), 1)
                          : QStringLiteral("---");
    };
    ValeurPressionLue[element]->setText(pression(lu->point.mesure));
    ValeurPressionReelle[element]->setText(pression(lu->point.reference));
    return true;
}

// Each missing reply ends the read at that step: what was already shown or stored stays, and later
// steps are not tried.
void Etalonnage::LireEtalonnage_Click()
{
    const loggerlink::Session session(usb_);
    const std::optional<bool> unPoint = Identifie();
    if (!unPoint)
        return;
    TamponEntete b{};
    if (!commandes_.Envoi_Entete(loggerlink::CmdLitDateEtalonnage, b, false))
        return;
    const loggerlink::CalibrationDateReply d = loggerlink::DecodeDateEtalonnage(loggerlink::ReponseDe(b));
    // A date of 0 stands for a logger never calibrated: the date and sensor texts and echelle_
    // keep what they had, while the unit below is taken from the reply in both cases.
    if (d.date != 0) {
        ValeurDateEtalonnage->setText(Gestion_Date::SecondesEnDate(d.date));
        echelle_ = loggerlink::EchelleDe(d.echelle);
        ValeurCapteurEtalonnage->setText(listes_.echelles.value(echelle_));
    }
    UniteAffichee(loggerlink::UniteDe(d.echelle));
    // Conversion works from echelle_ and unite_, so it comes after both have been updated from the
    // reply.
    const std::optional<loggerlink::Selections> conversion = Conversion();
    // The main window's calibration takes each point as it comes; the conversions work
    // out the slope and offset from them.
    loggerlink::Etalonnage& e = etat_.etalonnage;
    // The && stops at a first point without a reply, so the second is then not asked for. A
    // one-point logger fills the low pair only.
    const bool lu = *unPoint
                        ? LitPoint(0, 0, conversion, e.valeur_etalonnage_bas, e.mesure_etalonnage_bas)
                        : LitPoint(1, 0, conversion, e.valeur_etalonnage_bas, e.mesure_etalonnage_bas) &&
                              LitPoint(2, 1, conversion, e.valeur_etalonnage_haut, e.mesure_etalonnage_haut);
    if (!lu)
        return;
    // Clears a high pair left by an earlier two-point reading, which would otherwise stay in the
    // device state and bring row 2 back below.
    if (*unPoint) {
        e.valeur_etalonnage_haut = 0;
        e.mesure_etalonnage_haut = 0;
    }
    // Row 2 is hidden only when both high values are 0: a reference of 0 with a measure of 12
    // still counts as a second point.
    AffichePoints(e.valeur_etalonnage_haut != 0 || e.mesure_etalonnage_haut != 0 ? 1 : 0);
}

void Etalonnage::AffichePoints(int16_t n)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Labeltextepressionreelle[1], ValeurPressionReelle[1],
                                                      Labelpressionreelle[1], Labeltextepressionlue[1],
                                                      ValeurPressionLue[1], Labelpressionlue[1]})
        w->setVisible(n == 1);
    // The labels are the only store of the captions, so they are read back, renumbered and written
    // again. This also runs when row 2 is hidden, to take the number off row 1.
    const PointCaptions l =
        NumerotePoints({Labeltextepressionreelle[0]->text(), Labeltextepressionlue[0]->text(),
                        Labeltextepressionreelle[1]->text(), Labeltextepressionlue[1]->text()},
                       n == 1);
    Labeltextepressionreelle[0]->setText(l[0]);
    Labeltextepressionlue[0]->setText(l[1]);
    Labeltextepressionreelle[1]->setText(l[2]);
    Labeltextepressionlue[1]->setText(l[3]);
}

// Needs a session opened by the caller. The reply's bytes are dropped; callers learn of a failure
// from etat_.TimeOut, which they must read before the next exchange.
void Etalonnage::Envoie(const loggerlink::TrameCommande& trame)
{
    usb_.UsbWrite(trame);
    usb_.UsbRead(loggerlink::LongueurReponse(trame), T(QStringLiteral("Tavro Absent")), true);
}

// Whatever can be refused without the logger is checked first; then the identity, the point and
// the date are exchanged in that order, each needing the one before to have been answered.
void Etalonnage::EntrerEtalonnage_Click()
{
    // The point is calibrated on the main window's scale, in the unit shown beside it.
    echelle_ = listes_.echelle;
    ValeurCapteurEtalonnage->setText(listes_.echelles.value(echelle_));
    // Both boxes have to hold a number although one is sent. The first that does not parse becomes
    // 0 and the click ends there, so nothing goes out until the user presses again.
    for (QLineEdit* z : ValeurPressionReelle) {
        if (!usernumber::parse(z->text())) {
            z->setText(QStringLiteral("0"));
            return;
        }
    }
    // The calibration date frame carries both indices in one byte: refuse before the
    // logger enters calibration mode rather than send a scale it would misread, or a
    // point converted over no scale or unit.
    const std::optional<uint8_t> echelle = OctetEchelleEtalonnage(echelle_, unite_);
    const std::optional<loggerlink::Selections> conversion = Conversion();
    if (!echelle || !conversion) {
        ui::Ui().MsgBox(T(QStringLiteral("Choisir une échelle et une unité")), ui::Buttons::OK,
                        ui::IconKind::Exclamation, etat_.NomTavro);
        return;
    }
    loggerlink::Session session(usb_);
    const std::optional<bool> unPoint = Identifie();
    if (!unPoint)
        return;
    // A one-point logger gets point 1 whatever PointEnCours holds.
    const bool deuxieme = !*unPoint && PointEnCours != 0;
    // Dereferenced without a test because the loop above has already parsed both boxes.
    double pression = *usernumber::parse(ValeurPressionReelle[deuxieme ? 1 : 0]->text());
    const double reference = loggerlink::Donne_Points(*conversion, pression, false);
    session.Reouvre(); // the point goes out on an opening of its own
    // The write frame numbers the points 1 and 2, a one-point logger's included, although such a
    // logger's point is read back with 0.
    Envoie(loggerlink::TrameEcritPointEtalonnage(rounding::toWhole<uint16_t>(reference).value_or(0),
                                                 deuxieme ? 2 : 1));
    // Without an answer to the point the date is not sent and the buttons stay as they were, so
    // the same point can be tried again.
    if (etat_.TimeOut)
        return;
    // A PC clock past 2038 has no logger time: the date then reads as never calibrated.
    const int32_t maintenant = Gestion_Date::DateEnSecondes(ui::Ui().Maintenant(), std::nullopt).value_or(0);
    Envoie(loggerlink::TrameEcritDateEtalonnage(static_cast<uint32_t>(maintenant), *echelle));
    // The logger is in calibration mode once the point was answered, so it can be left
    // with SortirEtalonnage; without the date's reply it is not where the technician
    // could put it on its sensor.
    const bool dateRecue = !etat_.TimeOut;
    EntrerEtalonnage->setEnabled(false);
    SortirEtalonnage->setEnabled(true);
    Sortir->setEnabled(true);
    // Closed by hand because the boxes below ask for the USB cord to be unplugged, while the
    // variable itself lives until the end of the method.
    session.Ferme();
    if (!dateRecue)
        return;
    ui::Ui().MsgBox(
        T(QStringLiteral("Debrancher le cordon USB,Connecter le Tavro sur son capteur, attendre que "
                         "led verte s'allume, attendre une seconde ")),
        ui::Buttons::OK, ui::IconKind::Information, etat_.NomTavro);
    ui::Ui().MsgBox(T(QStringLiteral("Déconnecter le Tavro de son capteur, rebrancher le cordon USB")),
                    ui::Buttons::OK, ui::IconKind::Information);
}

void Etalonnage::Termine(loggerlink::Session::Opening debut)
{
    {
        // The inner block ends this session before LireEtalonnage_Click opens its own on the same
        // link.
        const loggerlink::Session session(usb_, debut);
        TamponEntete b{};
        // The result is not looked at: the read that follows runs in either case and updates the
        // dialog as far as the logger answers.
        commandes_.Envoi_Entete(loggerlink::CmdSortieEtalonnage, b, false);
    }
    LireEtalonnage_Click();
}

void Etalonnage::SortirEtalonnage_Click()
{
    // The second point has been dealt with, so there is nothing left to ask: the mode is ended and
    // the dialog goes back to point 1.
    if (PointEnCours != 0) {
        Termine(loggerlink::Session::Opening::Nouvelle);
        PointEnCours = 0;
        EtatRepos();
        return;
    }
    // Declared outside the block so that the answer outlives the session, which is over before the
    // question box waits for the user.
    std::optional<bool> unPoint;
    {
        const loggerlink::Session session(usb_);
        unPoint = Identifie();
    }
    if (!unPoint)
        return;
    // The test on unPoint comes first, so the question is put only for a two-point logger.
    if (!*unPoint &&
        ui::Ui().MsgBox(T(QStringLiteral("Voulez vous étalonner un 2 ème point  ? ")), ui::Buttons::OuiNon,
                        ui::IconKind::Question, etat_.NomTavro) == ui::BoxAnswer::Oui) {
        // Nothing is sent here: the exit command waits until point 2 is done. Row 2 may be hidden
        // after a reading, hence AffichePoints(1), and the next entry click then sends the second
        // box as point 2.
        PointEnCours = 1;
        AffichePoints(1);
        SortirEtalonnage->setEnabled(false);
        EntrerEtalonnage->setEnabled(true);
        ValeurPressionReelle[0]->setEnabled(false);
        ValeurPressionReelle[1]->setEnabled(true);
        return;
    }
    // The identity session has already run in this click, hence Suite, which keeps the failure
    // state as it is; the branch for a finished second point opens the click's first session and
    // uses Nouvelle.
    Termine(loggerlink::Session::Opening::Suite);
    // PointEnCours is still 0 on this path and the first box is still the enabled one, so only the
    // buttons need setting.
    SortirEtalonnage->setEnabled(false);
    EntrerEtalonnage->setEnabled(true);
    Sortir->setEnabled(true);
}

void Etalonnage::Sortir_Click()
{
    // Nothing is sent: a logger left in calibration mode stays in it.
    reject();
}

} // namespace service
