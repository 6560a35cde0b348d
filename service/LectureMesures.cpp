/*
 * Asks the logger for one record after another and passes each through the grouping to the output,
 * until the data end, the user stops or the link stays silent. Silence reopens the link, and any
 * reply resets the failure count.
 */
#include "service/LectureMesures.h"

#include "link/Reponses.h"

namespace service {

LectureMesures::LectureMesures(LienLecture& lien, SuiviLecture& suivi, Regroupement::Sortie ecrit,
                               int maximum)
    : lien_(lien), suivi_(suivi), ecrit_(std::move(ecrit)), maximum_(maximum),
      groupe_([this](const LigneMesure& l) {
          // The count excludes the line being written. With maximum_ at 3, a count of 3 is still
          // reported and 4 is not, but the line is written either way.
          if (ecrits_ <= maximum_)
              suivi_.Compte(ecrits_, maximum_);
          ++ecrits_;
          ecrit_(l);
      })
{
}

FinLecture LectureMesures::Execute()
{
    bool premier = true;
    int echecs = 0;
    for (;;) {
        const std::optional<ReponseLecture> r =
            lien_.Echange(liaison::TrameLitEnregistrement(premier), echecs >= kEssaisSilencieux);
        if (!r) {
            if (echecs >= kEssaisSilencieux)
                return FinLecture::Abandon;
            ++echecs;
            lien_.Reouvre();
        } else {
            echecs = 0;
        }
        suivi_.Avance();
        bool fin = false;
        if (r && (*r)[0] == liaison::CmdLitEnregistrement) {
            // Cleared only by a record reply, so a silent first exchange is repeated as a first
            // request.
            premier = false;
            fin = Decode(*r);
        }
        if (fin || !suivi_.Continue()) {
            groupe_.Termine();
            return fin ? FinLecture::FinDesDonnees : FinLecture::Annulee;
        }
    }
}

bool LectureMesures::Decode(const ReponseLecture& r)
{
    const liaison::ReponseEnregistrement e = liaison::DecodeEnregistrement(r);
    if (e.fin)
        return true;
    groupe_.Ajoute(DecodeMesure(e.enregistrement));
    return false;
}

} // namespace service
