#include "service/readout/ReadoutLoop.h"

#include "link/protocol/Replies.h"

namespace service {

ReadoutLoop::ReadoutLoop(ReadoutLink& lien, ReadoutProgress& suivi, Grouping::Sortie ecrit, int maximum)
    : lien_(lien), suivi_(suivi), ecrit_(std::move(ecrit)), maximum_(maximum),
      groupe_([this](const MeasurementLine& l) {
          if (ecrits_ <= maximum_)
              suivi_.Compte(ecrits_, maximum_);
          if (!ecrit_(l)) {
              ecritureImpossible_ = true;
              return false;
          }
          ++ecrits_;
          return true;
      })
{
}

ReadoutEnd ReadoutLoop::Execute()
{
    bool premier = true;
    int echecs = 0;
    int manques = 0; // exchanges without a usable reply since the last one with it
    for (;;) {
        const std::optional<ReponseLecture> r =
            lien_.Echange(loggerlink::TrameLitEnregistrement(premier), echecs >= kEssaisSilencieux);
        const bool utilisable = r && (*r)[0] == loggerlink::CmdLitEnregistrement;
        // A miss is a hole once a later reply shows the logger went on; the misses that
        // end a read-out (a logger gone silent or unplugged) are the end, not a hole.
        if (!utilisable && !premier)
            ++manques;
        if (utilisable) {
            perdus_ += manques;
            manques = 0;
        }
        if (!r) {
            if (echecs >= kEssaisSilencieux)
                return ReadoutEnd::Abandon;
            ++echecs;
            lien_.Reouvre();
        } else {
            echecs = 0;
        }
        suivi_.Avance();
        bool fin = false;
        if (utilisable) {
            premier = false;
            fin = Decode(*r);
        }
        if (ecritureImpossible_)
            return ReadoutEnd::EcritureImpossible;
        if (fin || !suivi_.Continue()) {
            if (!groupe_.Termine())
                return ReadoutEnd::EcritureImpossible;
            return fin ? ReadoutEnd::FinDesDonnees : ReadoutEnd::Annulee;
        }
    }
}

bool ReadoutLoop::Decode(const ReponseLecture& r)
{
    const loggerlink::RecordReply e = loggerlink::DecodeEnregistrement(r);
    if (e.fin)
        return true;
    groupe_.Ajoute(DecodeMesure(e.recording));
    return false;
}

} // namespace service
