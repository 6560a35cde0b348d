#pragma once
// What the service-test boxes show of the logger's replies.
#include "link/protocol/ByteOrder.h"

#include <QString>

namespace service {

// Self-test (29 with seven 0 bytes): the code, and the measurement in raw points when the
// code is 2 (else empty).
struct SelfTestTexts {
    QString code;
    QString mesure;
};
SelfTestTexts DecodeTextesAutoTest(loggerlink::ReplyBytes r);

// Sensor detection (32): r0 + 256 x r1.
QString TexteDetectionCapteur(loggerlink::ReplyBytes r);

} // namespace service
