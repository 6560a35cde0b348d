/*
 * Gives the decimal texts of self-test and sensor-detection replies received as liaison::Reponse,
 * with an empty measurement unless the self-test code is 2.
 */
#include "service/functions/TestsService.h"

#include "link/protocol/Reponses.h"

namespace service {

TextesAutoTest DecodeTextesAutoTest(liaison::Reponse r)
{
    const liaison::ReponseAutoTest t = liaison::DecodeAutoTest(r);
    return {QString::number(t.code), t.code == 2 ? QString::number(t.mesure) : QString()};
}

QString TexteDetectionCapteur(liaison::Reponse r)
{
    return QString::number(liaison::DecodeDetectionCapteur(r));
}

} // namespace service
