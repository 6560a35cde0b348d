/*
 * Turns logger commands into exchanges: a frame is built, written through Multiusb, and its reply
 * read and decoded. Echange is the common path, and Envoi_Entete adds the copy into a header
 * buffer. A missing reply reads as zeros, so failure is told by the shared TimeOut or by a lacking
 * echo. Some commands open their own session and others need the caller to hold the link; as there
 * is a single link, a command that opens its own ends the caller's.
 */
#include "link/TavroCommands.h"

#include "link/protocol/Replies.h"
#include "link/protocol/TrameCommande.h"
#include "link/protocol/Version.h"

#include "foundation/General.h"
#include "foundation/ProgramFolder.h"

#include <algorithm>

namespace loggerlink {

namespace {

// Milliseconds left to the logger between sending a write and reading its reply.
constexpr int kAttenteEEprom = 50;
constexpr int kAttenteContexte = 1000;

} // namespace

TavroCommands::TavroCommands(Multiusb& usb, DeviceState& etat, Translate T, platform::Clock& horloge)
    : usb_(usb), etat_(etat), T_(std::move(T)), horloge_(horloge)
{
}

QString TavroCommands::Absent() const
{
    return T_(QStringLiteral("Tavro Absent"));
}

std::vector<uint8_t> TavroCommands::Echange(std::span<const uint8_t> trame, bool show, int attente)
{
    usb_.UsbWrite(trame);
    if (attente > 0)
        horloge_.Attend(attente);
    // T("Tavro Absent") is looked up for every read, shown or not.
    return usb_.UsbRead(LongueurReponse(trame), Absent(), show);
}

bool TavroCommands::Envoi_Entete(uint8_t code, TamponEntete& buffer, bool erreur, uint8_t extracode)
{
    const std::vector<uint8_t> reponse = Echange(TrameEntete(code, extracode), erreur);
    if (etat_.TimeOut)
        return false;
    // Element 0 is skipped so that r0 lands in element 1; the min keeps a long reply from running
    // past the buffer's end.
    std::copy_n(reponse.begin(), std::min<std::size_t>(reponse.size(), buffer.size() - 1),
                buffer.begin() + 1);
    return true;
}

std::optional<TamponEntete> TavroCommands::LitIdentite(uint8_t code, Session::Opening debut)
{
    // The inner block closes the link before the reply is examined. Envoi_Entete's result can be
    // ignored: without a reply tampon keeps its zeros, and the echo test decides.
    TamponEntete tampon{};
    {
        const Session session(usb_, debut);
        Envoi_Entete(code, tampon, false);
    }
    if (!Echo(ReponseDe(tampon), code))
        return std::nullopt;
    return tampon;
}

QString TavroCommands::LitNumeroSerieTavro()
{
    // A failure an earlier operation left gives "" without a read.
    const auto tampon = LitIdentite(CmdLitNumeroSerie, Session::Opening::Suite);
    if (!tampon)
        return QString();
    return QString::number(DecodeNumeroSerie(ReponseDe(*tampon)));
}

QString TavroCommands::LitVersionTavro(bool& ELocal)
{
    const auto tampon = LitIdentite(CmdLitIdentite, Session::Opening::Nouvelle);
    if (!tampon)
        return QString();
    const IdentityReply id = DecodeIdentite(ReponseDe(*tampon));
    const QString texte =
        TexteVersion(General::NomTypeAppareil(id.typeAppareil, programfolder::isK508Edition()), id);
    // Reached only with the echo. Otherwise ELocal keeps the caller's value, so a caller that
    // relies on it must set it to false first.
    ELocal = true;
    etat_.VersionAppareil = VersionAppareilDe(id);
    return texte;
}

QString TavroCommands::LitTypeTavro()
{
    const auto tampon = LitIdentite(CmdLitIdentite, Session::Opening::Nouvelle);
    if (!tampon)
        return QString();
    return QString::number(DecodeIdentite(ReponseDe(*tampon)).typeAppareil);
}

std::optional<CalibrationPointRead> TavroCommands::LitPointEtalonnage(uint8_t point)
{
    TamponEntete tampon{};
    if (!Envoi_Entete(CmdLitEtalonnage, tampon, false, point))
        return std::nullopt;
    const ReplyBytes r = ReponseDe(tampon);
    return CalibrationPointRead{DecodeEtalonnage(r), Echo(r, CmdLitEtalonnage)};
}

std::optional<EightBytes> TavroCommands::LitEEpromInterne(uint16_t offset, bool init)
{
    std::optional<Session> session;
    // The optional keeps the session alive until the function returns; a session declared inside
    // the if would close the link before the exchange.
    if (init)
        session.emplace(usb_, Session::Opening::Suite);
    const std::vector<uint8_t> reponse = Echange(TrameLitEEprom(offset));
    if (etat_.TimeOut) {
        // Matters when TimeOut was already set on entry: UsbRead then returns early and leaves the
        // handles open.
        usb_.UsbClose(); // the caller's link too
        return std::nullopt;
    }
    return DecodeHuitOctets(reponse);
}

uint8_t TavroCommands::EcritEEpromInterne(uint16_t offset, uint8_t Valeur)
{
    // After a missing reply the result is decoded from zeros; TimeOut tells that case apart.
    return DecodeEcritEEprom(Echange(TrameEcritEEprom(offset, Valeur), true, kAttenteEEprom));
}

void TavroCommands::ForceContexte()
{
    Echange(TrameForceContexte(), true, kAttenteContexte);
}

std::optional<PointerReply> TavroCommands::LitPointeur(Commande code, double& position)
{
    TamponEntete tampon{};
    if (!Envoi_Entete(code, tampon, true))
        return std::nullopt;
    const PointerReply pointeur = DecodePointeur(ReponseDe(tampon));
    // Without the echo, position keeps the value of an earlier read, while the page and offset are
    // still returned.
    if (Echo(ReponseDe(tampon), code))
        position = PositionFlash(pointeur.page, pointeur.offset);
    return pointeur;
}

PointerRead TavroCommands::Lecture_Pointeurs(double maximumProgressBar1)
{
    PointerRead lu;
    const Session session(usb_, Session::Opening::Suite);
    lu.ecriture = LitPointeur(CmdLitPointeurEcriture, positionEcriture_);
    if (lu.ecriture)
        lu.lecture = LitPointeur(CmdLitPointeurLecture, positionLecture_);
    if (!lu.lecture)
        return lu;
    bool version = true;
    // Comes after both pointer reads because its session closes the link this one opened. The flag
    // is only there for the signature. Without an answer, VersionAppareil keeps its earlier value
    // for the test below.
    LitVersionTavro(version);
    lu.depuis211 = AuMoins(etat_.VersionAppareil, kVersion211);
    lu.remplissage = CalculeRemplissage(positionEcriture_, positionLecture_, lu.lecture->memoireVide,
                                        etat_.CapaciteMemoire, maximumProgressBar1, lu.depuis211);
    return lu;
}

std::optional<EightBytes> TavroCommands::Memoire_Flash(uint16_t page, uint16_t offset)
{
    const Session session(usb_, Session::Opening::Suite);
    const std::vector<uint8_t> reponse = Echange(TrameLitFlash(page, offset));
    if (etat_.TimeOut)
        return std::nullopt;
    return DecodeHuitOctets(reponse);
}

bool TavroCommands::Memoire_Flash(uint16_t page, uint16_t offset, std::span<const uint8_t, 8> Valeurs)
{
    const Session session(usb_, Session::Opening::Suite);
    // The data goes before the address; if its reply is missing, the address frame isn't sent.
    Echange(TrameEcritFlashDonnees(Valeurs.first<7>()));
    if (etat_.TimeOut)
        return false;
    Echange(TrameEcritFlashAdresse(page, offset));
    return !etat_.TimeOut;
}

} // namespace loggerlink
