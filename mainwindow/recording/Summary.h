#pragma once
// The five summary captions of the recording configuration, built from translated
// fragments and what the settings panel holds. The fragment keys are the French texts
// themselves, blanks included.
#include "link/protocol/TrameCommande.h"

#include <QString>
#include <functional>
#include <optional>

namespace recording {

using Translate = std::function<QString(const QString& cle)>;

// What the summary reads of the panel, as texts where the captions show texts.
struct Panel {
    bool periodePersonnalisee = false; // entry 0 of the sampling list selected
    QString dureeSaisie;               // the custom period's text
    QString textePeriode;              // the sampling list's text
    bool tournant = true;
    std::optional<loggerlink::ThresholdMode> seuil; // no value: no threshold option selected
    bool auDessous = false;
    QString seuil1, seuil2, unite;
    QString textePeriodeTrigger;
    bool unCoup = false;
    bool modeAvance = false; // the detailed threshold texts
};

struct Summary {
    QString acquisition;
    QString buffer;
    std::optional<QString> seuil; // no value: the caption keeps what it shows
    QString periodeTrigger;
    QString monoCoup;
};

Summary Donne_Resume(const Panel& p, const Translate& T);

} // namespace recording
