/*
 * Formats self-test and sensor-detection replies as decimal text, leaving the byte layout to the
 * loggerlink decoders; only a self-test with code 2 shows its measurement.
 */
#include "service/functions/ServiceTests.h"

#include "link/protocol/Replies.h"

namespace service {

SelfTestTexts DecodeTextesAutoTest(loggerlink::ReplyBytes r)
{
    const loggerlink::SelfTestReply t = loggerlink::DecodeAutoTest(r);
    return {QString::number(t.code), t.code == 2 ? QString::number(t.mesure) : QString()};
}

QString TexteDetectionCapteur(loggerlink::ReplyBytes r)
{
    return QString::number(loggerlink::DecodeDetectionCapteur(r));
}

} // namespace service
