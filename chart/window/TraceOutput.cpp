// The chart window's output: the csv export and the saved selection of the visible time
// range, and the print preview of the chart.
#include "chart/window/Trace.h"

#include "foundation/AnsiTextFile.h"
#include "foundation/ProgramFolder.h"
#include "foundation/Windows1252.h"
#include "platform/ui/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <qcustomplot.h>

#include <algorithm>
#include <filesystem>

namespace chart {

namespace {

std::string NomSysteme(const QString& chemin)
{
    const QByteArray b = QFile::encodeName(chemin);
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

QString NomAffiche(const std::string& chemin)
{
    return QFile::decodeName(QByteArray(chemin.data(), static_cast<qsizetype>(chemin.size())));
}

// The button is disabled while its file is written and enabled again however that ends.
class BusyButton {
public:
    explicit BusyButton(QPushButton* bouton) : bouton_(bouton) { bouton_->setEnabled(false); }
    ~BusyButton() { bouton_->setEnabled(true); }
    BusyButton(const BusyButton&) = delete;
    BusyButton& operator=(const BusyButton&) = delete;

private:
    QPushButton* bouton_;
};

// An output written beside its name, which it takes only once whole: a failure halfway
// leaves an existing file as it was, and a selection saved over one of its own sources
// reads that source to its end before replacing it.
class ReplacedFile {
public:
    ReplacedFile() = default;
    ~ReplacedFile()
    {
        if (!temporaire_.isEmpty() && !remplace_) {
            ecrivain_.close();
            QFile::remove(temporaire_);
        }
    }
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    // False when the name belongs to something else than a file (a folder, a device), or
    // nothing can be created beside it.
    bool Ouvre(const QString& chemin)
    {
        const QFileInfo info(chemin);
        if (info.exists() && !info.isFile())
            return false;
        // A link is followed: its target takes the new content.
        cible_ = info.exists() ? info.canonicalFilePath() : chemin;
        QString temporaire = cible_ + ".tmp";
        for (int n = 1; QFileInfo::exists(temporaire) || QFileInfo(temporaire).isSymLink(); ++n)
            temporaire = cible_ + QString(".%1.tmp").arg(n);
        if (!ecrivain_.open(temporaire, ansi::TextFileWriter::Mode::Create))
            return false;
        temporaire_ = temporaire;
        if (info.exists())
            QFile::setPermissions(temporaire_, QFile::permissions(cible_));
        return true;
    }

    void Ligne(std::string_view octets) { ecrivain_.writeLineBytes(octets); }

    // True when every byte was written and the file took its name.
    bool Remplace()
    {
        if (temporaire_.isEmpty() || !ecrivain_.close())
            return false;
        std::error_code erreur;
        std::filesystem::rename(NomSysteme(temporaire_), NomSysteme(cible_), erreur);
        remplace_ = !erreur;
        return remplace_;
    }

private:
    QString cible_;
    QString temporaire_;
    ansi::TextFileWriter ecrivain_;
    bool remplace_ = false;
};

} // namespace

void Trace::Export_Click()
{
    EnregistrePlageVisible(OutputKind::Csv, Export);
}

void Trace::EnregistrerSelection_Click()
{
    EnregistrePlageVisible(OutputKind::Selection, EnregistrerSelection);
}

void Trace::EnregistrePlageVisible(OutputKind genre, QPushButton* bouton)
{
    if (FichierCourant.isEmpty()) {
        ui::Ui().MsgBox(T("Vous devez sélectionner un fichier"), ui::Buttons::OK, ui::IconKind::Exclamation);
        return;
    }
    const bool csv = genre == OutputKind::Csv;
    const QString sortie =
        ui::Ui().FichierAEnregistrer({QString(), programfolder::path(), QString(),
                                      csv ? "csv (*.csv)" : "txt (*.txt)", csv ? "csv" : "txt"});
    if (sortie.isEmpty())
        return;
    BusyButton occupe(bouton);
    // The caption names the output only when every file was written whole.
    if (EcritPlageVisible(genre, sortie))
        setWindowTitle(sortie);
}

std::vector<TimeRange> Trace::PlagesVisibles() const
{
    std::vector<TimeRange> plages;
    for (size_t i = 0; i < modele_.Nombre(); ++i) {
        const VisibleRange p = PlageVue(i);
        if (p.Vide())
            continue;
        const std::vector<double>& x = modele_.Series()[i].points.x;
        plages.push_back({x[static_cast<size_t>(p.premier)], x[static_cast<size_t>(p.dernier)]});
    }
    return plages;
}

bool Trace::EcritPlageVisible(OutputKind genre, const QString& sortie)
{
    OutputSettings r;
    r.genre = genre;
    r.temps = ansi::encodeString(T("Temps"));
    r.coefImpulsion = ansi::encodeString(CoefImpulsion->text());
    r.uniteImpulsion = ansi::encodeString(UniteImpulsion->text());
    r.uniteTemps = ansi::encodeString(ListeTemps->currentText());
    r.plages = PlagesVisibles();
    auto signale = [this](const char* cle, const QString& fichier) {
        ui::Ui().MsgBox(T(QString::fromUtf8(cle)) + " " + fichier, ui::Buttons::OK,
                        ui::IconKind::Exclamation);
        return false;
    };

    const std::vector<std::string> sources = FichiersSources(NomSysteme(FichierCourant));
    ReplacedFile fichier;
    for (size_t k = 0; k < sources.size(); ++k) {
        if (genre == OutputKind::Selection)
            IndexFichier = static_cast<int16_t>(k + 1);
        // The first source is opened before the output: one that cannot be read creates nothing.
        OutputSource source;
        if (!source.Ouvre(sources[k]))
            return signale("Impossible de lire le fichier", NomAffiche(sources[k]));
        if (k == 0 && !fichier.Ouvre(sortie))
            return signale("Impossible de créer le fichier", sortie);
        if (!source.Ecrit(r, [&fichier](std::string_view ligne) { fichier.Ligne(ligne); }))
            return signale("Impossible de lire le fichier", NomAffiche(sources[k]));
    }
    if (!fichier.Remplace())
        return signale("Impossible d'écrire le fichier", sortie);
    if (genre == OutputKind::Csv)
        return true;

    // The comment once per source file.
    const QString commentaires = NomAffiche(NomCommentairesSelection(NomSysteme(sortie)));
    const QStringList lignes(static_cast<qsizetype>(sources.size()), TexteFichierCommentaires());
    if (!ansi::writeLines(commentaires, ansi::TextFileWriter::Mode::Create, lignes))
        return signale("Impossible d'écrire le fichier des commentaires", commentaires);
    return true;
}

QString Trace::TexteAnnotation() const
{
    // Without a cursor series the statistics are named after the first series.
    const QString serie = Curseur->currentIndex() <= 0 ? Curseur->itemText(1) : Curseur->currentText();
    return serie + " : " + LabelMin->text() + "= " + Min->text() + " < " + LabelMoyenne->text() + "= " +
           Moy->text() + " < " + LabelMax->text() + "= " + Max->text();
}

void Trace::Imprimer_Click()
{
    graphe_->ChangeTitre(TitreCommentaires());
    const QString annotation = MinMaxMoy->isChecked() ? TexteAnnotation() : QString();
    if (MinMaxMoy->isChecked())
        graphe_->Annotation(true, annotation);
    // At the screen's resolution the chart's fonts keep their size against its lines.
    QPrinter imprimante(QPrinter::ScreenResolution);
    imprimante.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog apercu(&imprimante, this);
    apercu.setWindowTitle("Norvane " + contexte_.nomTavro);
    connect(&apercu, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { ImprimeGraphe(*p); });
    apercu.exec();
    graphe_->Annotation(false, annotation);
    TChart1->replot();
}

void Trace::ImprimeGraphe(QPrinter& imprimante)
{
    // The chart at its size in the window, scaled to fit the page; the widget's own size,
    // since its viewport follows it only once shown.
    const int largeur = TChart1->width();
    const int hauteur = TChart1->height();
    if (largeur <= 0 || hauteur <= 0)
        return;
    QCPPainter peintre(&imprimante);
    const QRectF page = imprimante.pageRect(QPrinter::DevicePixel);
    peintre.setMode(QCPPainter::pmVectorized);
    peintre.setMode(QCPPainter::pmNoCaching);
    peintre.setMode(QCPPainter::pmNonCosmetic);
    const double echelle = std::min(page.width() / largeur, page.height() / hauteur);
    peintre.scale(echelle, echelle);
    TChart1->toPainter(&peintre, largeur, hauteur);
}

} // namespace chart
