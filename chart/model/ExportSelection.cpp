/*
 * Streams a recording file through a LineReader and hands the lines that fall in the visible time
 * ranges to a callback, either whole or cut down to three csv fields. Ouvre has to succeed before
 * Ecrit, which takes the first line as the header and goes on from there, so one opening serves
 * one pass. The free functions work on names alone: they split a multi-selection into paths and
 * derive the comment file's name.
 */
#include "chart/model/ExportSelection.h"

#include "chart/model/FieldSplit.h"
#include "chart/model/FileNumbers.h"

#include <algorithm>

namespace chart {

namespace {

bool DansPlages(double temps, const std::vector<TimeRange>& plages)
{
    return std::any_of(plages.begin(), plages.end(),
                       [temps](const TimeRange& p) { return p.mini <= temps && temps <= p.maxi; });
}

std::string Joint(const std::vector<std::string>& champs)
{
    std::string ligne;
    for (size_t i = 0; i < champs.size(); ++i) {
        if (i > 0)
            ligne += ';';
        ligne += champs[i];
    }
    return ligne;
}

} // namespace

std::vector<std::string> FichiersSources(std::string_view fichierCourant)
{
    const std::vector<std::string> parties = Decoupe(fichierCourant, '\0');
    if (parties.size() == 1)
        return parties;
    std::string dossier = parties.front();
    if (!dossier.empty() && dossier.back() != '/' && dossier.back() != '\\')
        dossier += '/';
    std::vector<std::string> sources;
    for (size_t i = 1; i < parties.size(); ++i)
        sources.push_back(dossier + parties[i]);
    return sources;
}

std::string NomCommentairesSelection(const std::string& selection)
{
    const size_t barre = selection.find_last_of("/\\");
    const size_t debutNom = barre == std::string::npos ? 0 : barre + 1;
    // The search covers the folders too, so a point found before the name counts as none:
    // "a.b/rec" becomes "a.b/rec.Cmt".
    const size_t point = selection.rfind('.');
    // A leading "." belongs to the name (".txt" is a name without extension).
    if (point == std::string::npos || point <= debutNom)
        return selection + ".Cmt";
    std::string extension = selection.substr(point + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (extension == "cmt")
        return selection + ".Cmt";
    return selection.substr(0, point) + ".Cmt";
}

bool OutputSource::Ouvre(const std::string& chemin)
{
    return fichier_.Ouvre(chemin);
}

bool OutputSource::Ecrit(const OutputSettings& r, const Ecriture& ecrit)
{
    if (!fichier_.Ouvert())
        return false;
    // An empty file reads as one empty header field, so a selection gets an empty line and a csv
    // no header.
    std::vector<std::string> entete = Decoupe(fichier_.Suivante().value_or(std::string_view()), ';');
    if (entete.size() > 7) {
        entete[6] = "Imp/sec. (" + r.coefImpulsion + ")";
        entete[7] = r.uniteImpulsion + "/" + r.uniteTemps;
    }
    const bool csv = r.genre == OutputKind::Csv;
    if (!csv)
        ecrit(Joint(entete));
    else if (entete.size() >= 6)
        ecrit(r.temps + ";" + entete[3] + ";" + entete[entete.size() < 7 ? 5 : 6]);

    LineFields c;
    std::string sortie;
    while (const auto ligne = fichier_.Suivante()) {
        DecoupeLigne(*ligne, c);
        // DecoupeLigne leaves entries past the count as an earlier line set them; this test keeps
        // fields 1, 3 and 5 to the current line.
        if (c.nombre < 6)
            continue;
        double temps = 0;
        if (!LitNombreLigne(c.champ[0], ligne->data() + ligne->size(), temps, false) ||
            !DansPlages(temps, r.plages))
            continue;
        if (!csv) {
            ecrit(*ligne);
            continue;
        }
        sortie.assign(c.champ[1]);
        sortie += ';';
        sortie += c.champ[3];
        sortie += ';';
        sortie += c.champ[c.nombre < 8 ? 5 : 6];
        sortie += ';';
        ecrit(sortie);
    }
    // Suivante gives no value both at the end of the file and after a failed read; only Erreur
    // tells them apart.
    return !fichier_.Erreur();
}

} // namespace chart
