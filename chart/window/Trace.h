#pragma once
// Trace, the chart window ("Norvane Tavro"): opens recording files and shows them as
// pressure and flow curves with their smoothed copies, the flow settings that scale the
// pulse rate (kept in config.xml), the comment box and its comment file.
//
// The window is made afresh at each use and unloads when it closes: a new one starts
// from its load step with nothing on display. Closing while a loading runs waits for
// the loading to end.
//
// The reading rules and the series are plain C++ (RecordingReader.h,
// ChartModel.h); TracePlot draws them. The statistics, cursor, marks, paging,
// export, selection saving and printing work on Modele() and Graphe() and on the
// controls below, which this window lays out and shows. The export, the selection
// saving and the printing are in TraceOutput.cpp, their line rules in ExportSelection.h.
#include "chart/model/ChartModel.h"
#include "chart/model/ExportSelection.h"
#include "chart/window/PageNavigator.h"
#include "chart/window/TracePlot.h"
#include "foundation/Message.h"
#include "platform/ui/CaptionRegistry.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>

class QCheckBox;
class QColor;
class QComboBox;
class QCPRange;
class QCustomPlot;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class QScrollBar;
namespace ui {
class Image;
}

namespace chart {

// What the window needs of the rest of the program.
struct ChartContext {
    QString langue;          // the main window's language
    int32_t typeTavro = 0;   // connected device type, for the product word of the texts
    QString nomTavro;        // product name
    bool aideValide = false; // help mode: tool tips on
};

class Trace : public QDialog {
public:
    explicit Trace(ChartContext contexte, QWidget* parent = nullptr);
    ~Trace() override;

    // Public operations.
    void chart_Init();
    // Reads one file into the model; false when nothing of it could be read (the chart
    // then keeps what it had). mini and maxi: the smallest and largest time seen.
    bool TraceCourbe(const QString& Nom_Fichier, bool init, bool Multi, double& Mini, double& Maxi,
                     bool Reload);
    // Writes the comment file of the recording named repertoire; false, after a message,
    // when there is no name or the file cannot be written.
    bool EnregistrerCommentaires(const QString& repertoire);

    // What the other windows ask of the chart window, in place of setting its members:
    // open the recording fichier (a name in the program folder) ...
    void ouvre(const QString& fichier);
    // ... and give the recording fichier the comment texte, shown and written to its
    // comment file; false as for EnregistrerCommentaires.
    bool ecritCommentaires(const QString& fichier, const QString& texte);
    QString TraiteSeparateur(const QString& Valeur) const;

    // Handlers.
    void Form_Load();
    void Check_advanced_Click();
    void CoefImpulsion_Change();
    void UniteImpulsion_Change();
    void ListeTemps_Change();
    void Sortir_Click();
    void ChangeAides(const QString& langue, bool aide);
    void CommandOpen_Click();
    void Command_Refresh_Click();
    void Detruire_Click();
    void ChargeFichiers(const QString& NomFichier, bool Refresh);
    void Export_Click();
    void EnregistrerSelection_Click();
    void Imprimer_Click();

    // Statistics, cursor and chart tools (TraceTools.cpp). The tools are the chart's
    // tool list: CalculeMinMaxMoy and the read-out count it from the end (the cursor
    // last, the maximum, minimum and average lines before it), Couleurs_Click from the
    // start (the average, minimum and maximum lines at 2, 3 and 4).
    void CalculeMinMaxMoy();
    // The average of one series' points in view; 0 when it shows none.
    double MoyenneSerie(int16_t index);
    void ElargitGraphe();
    // Runs on each choice of the user, the entry already selected too.
    void Couleurs_Click();
    // Runs on each choice of the user, the entry already selected too, and where code
    // sets the selection (the loading).
    void Curseur_Click();
    void Lissage_Change();
    void Marques_Click();
    void MinMaxMoy_Click();
    void Pages_Click();
    // The chart's notifications: the mouse moves over it; the time range on screen
    // changes (zoom, scroll, page); the user zooms with a rectangle or the wheel
    // (suspend) and undoes the zoom (restore); a redraw (nothing to do).
    void AfficheValeursCurseur(Qt::KeyboardModifiers Shift, double X, double Y);
    void ActualiseMinMaxMoy(const QCPRange& plage);
    void SuspendPagination();
    void RetablitPagination();
    void EvenementGrapheVide();

    // The text colour of a read-out box.
    static void CouleurTexte(QLineEdit* zone, const QColor& couleur);

    const ChartModel& Modele() const { return modele_; }
    ChartModel& Modele() { return modele_; }
    TracePlot& Graphe() { return *graphe_; }

    // Window state.
    // The recording on display: a full path, or after a multi-selection the folder and
    // each name separated by NUL characters; "" when nothing is on display.
    QString FichierCourant;
    bool ChargementEnCours = false;
    double MargeDroite = 0;
    double MargeBas = 0;
    double EcartCommentaires = 0;
    int16_t IndexFichier = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The hand-over of a recording: its name relative to the program folder, set by
    // ouvre and the open button before chart_Init.
    struct DialogFile {
        QString FileName;
    };
    DialogFile CommonDialog1;

    // Controls, each named as its member: other windows speak to this one through its
    // operations, never to its controls.
    ui::Image* Image1;
    QPushButton* CommandOpen;
    QPushButton* Export;
    QPushButton* EnregistrerSelection;
    QPushButton* Detruire;
    QPushButton* Imprimer;
    QPushButton* Sortir;
    QCheckBox* Check_advanced;
    QFrame* Frame_advanced;
    QLineEdit* Min;
    QLineEdit* Moy;
    QLineEdit* Max;
    QLabel* LabelMin;
    QLabel* LabelMoyenne;
    QLabel* LabelMax;
    QCheckBox* MinMaxMoy;
    QComboBox* Couleurs;
    ui::Image* PicturePalette;
    QComboBox* Curseur;
    QLabel* LabelCurseur;
    QScrollBar* Lissage;
    QLabel* LabelLissage;
    QCheckBox* Marques;
    QCheckBox* Pages;
    PageNavigator* ChartPageNavigator;
    QGroupBox* FrameDebit;
    QLabel* LabelCoefImpulsion;
    QLineEdit* CoefImpulsion;
    QLabel* LabelUniteImpulsion;
    QLineEdit* UniteImpulsion;
    QLabel* LabelUniteTemps;
    QComboBox* ListeTemps;
    QPushButton* Command_Refresh;
    QLabel* LabelTemps;
    QLineEdit* date;
    QLabel* LabelPression;
    QLineEdit* pression;
    QCustomPlot* TChart1;
    QProgressBar* ProgressBar;
    QLabel* LabelCommentaires;
    QPlainTextEdit* Commentaires;
    QLabel* LabelNomFichier;
    QPushButton* Enregistrer;
    QPushButton* Command1;
    QLineEdit* NomEvenement;

    void CreeControles();
    // The flow settings from config.xml into their boxes (their handlers store them back).
    void LitReglagesDebit();
    FlowFactor Facteur() const;
    void RemplitListes();
    void Progression(uint64_t position, uint64_t taille);
    // The chart's title from the comment: its first line when it has three or more, else
    // the whole comment run together.
    QString TitreCommentaires() const;
    // The comment as a comment file holds it: the box's line breaks as CR LF.
    QString TexteFichierCommentaires() const;
    // The comment box from the comment file of the recording named recording.
    void LireCommentaires(const QString& recording);
    // The export and the selection saving, from the save dialog on.
    void EnregistrePlageVisible(OutputKind genre, QPushButton* bouton);
    // True when every file was written whole; else a message names the file.
    bool EcritPlageVisible(OutputKind genre, const QString& sortie);
    std::vector<TimeRange> PlagesVisibles() const;
    QString TexteAnnotation() const;
    void ImprimeGraphe(QPrinter& imprimante);
    void ConnecteOutils();
    // The points of series i in view; none for a hidden series.
    VisibleRange PlageVue(size_t serie) const;
    void ActualiseNavigateur();
    void AllerPage(int page);

    ChartContext contexte_;
    // T(key): the key's text in the window's language for the connected device type.
    const ui::Translator T{Message::Translate(contexte_.langue, contexte_.typeTavro)};
    ChartModel modele_;
    std::unique_ptr<TracePlot> graphe_;
    // Every control, in design order, for the captions and help tips.
    ui::CaptionRegistry registre_;
    bool fermetureDemandee_ = false;
    int64_t derniereCession_ = 0;
};

} // namespace chart
