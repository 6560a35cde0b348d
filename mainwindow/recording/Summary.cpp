/*
 * Composes the recording summary captions from the panel's state, passing each French fragment
 * through the caller's translation function. Donne_Resume fills the captions in order and leaves
 * the threshold one to ResumeSeuil, which may give no value. Nothing is kept between calls, so the
 * result depends only on the panel and the translations.
 */
#include "mainwindow/recording/Summary.h"

namespace recording {

namespace {

const QString kBlanc = QStringLiteral(" ");

std::optional<QString> ResumeSeuil(const Panel& p, const Translate& T)
{
    const auto avecUnite = [&](const QString& valeur) { return kBlanc + valeur + kBlanc + p.unite; };
    // Outside the detailed mode the caption says immediate acquisition whatever threshold is
    // selected, so this test comes before the one on seuil.
    if (!p.modeAvance)
        return kBlanc + T(QStringLiteral(" Acquisition immédiate"));
    if (!p.seuil)
        return std::nullopt;
    switch (*p.seuil) {
    case loggerlink::ThresholdMode::Aucun:
        return kBlanc + T(QStringLiteral(" Acquisition immédiate"));
    case loggerlink::ThresholdMode::Un:
        return kBlanc +
               T(p.auDessous ? QStringLiteral(" Acquisition au dessous de ")
                             : QStringLiteral(" Acquisition au dessus de ")) +
               avecUnite(p.seuil1);
    case loggerlink::ThresholdMode::Bande:
        // For a band, auDessous selects the inside: limits 2 and 5 read as between 2 and 5 when
        // set, as outside 2 and 5 otherwise.
        return kBlanc +
               T(p.auDessous ? QStringLiteral(" Acquisition entre")
                             : QStringLiteral(" Acquisition en dehors de")) +
               avecUnite(p.seuil1) + kBlanc +
               T(p.auDessous ? QStringLiteral("et") : QStringLiteral("et de")) + avecUnite(p.seuil2);
    }
    // Reached only by a value outside the three cases; like an empty selection, it leaves the
    // caption as shown.
    return std::nullopt;
}

} // namespace

Summary Donne_Resume(const Panel& p, const Translate& T)
{
    Summary r;
    // The lookups run in caption order: a missing fragment is added to config.xml then.
    r.acquisition =
        kBlanc + T(QStringLiteral(" Acquisition toutes les")) + kBlanc +
        (p.periodePersonnalisee ? p.dureeSaisie + kBlanc + T(QStringLiteral("Seconde(s)")) : p.textePeriode);
    r.buffer = kBlanc + T(p.tournant ? QStringLiteral(" Les anciennes valeurs seront écrasées")
                                     : QStringLiteral(" Les anciennes valeurs ne seront pas écrasées"));
    r.seuil = ResumeSeuil(p, T);
    // An empty selection counts as having a threshold here, so the two captions below can still
    // appear while r.seuil has no value.
    const bool avecSeuil =
        !p.seuil || *p.seuil != loggerlink::ThresholdMode::Aucun; // "no threshold" not selected
    r.periodeTrigger =
        avecSeuil && p.modeAvance
            ? kBlanc + T(QStringLiteral(" Echantillonnage après trigger toutes les ")) + p.textePeriodeTrigger
            : QString();
    // Unlike the trigger caption, this one does not depend on modeAvance, and its empty form is a
    // single blank.
    r.monoCoup = avecSeuil && p.unCoup ? kBlanc + T(QStringLiteral(" Mode mono coup armé")) : kBlanc;
    return r;
}

} // namespace recording
