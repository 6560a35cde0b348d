#pragma once
// The recording settings column of the main window: sampling period and custom period,
// start date and time, memory mode, thresholds and their direction, trigger period,
// scale and unit, pulse weight and flow time base, comment, 12 h / 24 h. It owns these
// controls and their handlers and speaks in values: reglages() gives what a write
// carries, the show steps take what a parameter read decoded.
//
// Each handler also runs when code changes its control. Every choice that the summary
// shows ends with the window's summary hook.
#include "link/protocol/DeviceState.h"
#include "mainwindow/Panel.h"
#include "mainwindow/recording/Settings.h"
#include "mainwindow/recording/Summary.h"
#include "platform/ui/DesignTable.h"

#include <QDateTime>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace mainwindow {

class SettingsPanel : public Panel {
public:
    // What the panel runs in the window: the summary after a choice, and the window's
    // own follow-up of the unit list, which runs before the list's handler.
    struct Callbacks {
        std::function<void()> resume;
        std::function<void()> uniteChoisie;
    };
    // A line of the parameter report: its caption key and its value.
    using LignesRapport = std::vector<std::pair<QString, QString>>;

    // Built on zone at the column's place, its controls added to registre in design
    // order; T translates in the window's language for the connected device type.
    SettingsPanel(QWidget* zone, ui::CaptionRegistry& registre, const loggerlink::DeviceState& etat,
                  loggerlink::Selections& selections, const ui::Translator& T, Callbacks rappels);

    // The settings as a write carries them, but the fast-charge flag, which is the
    // window's; no value, after a message, for a value the logger cannot take.
    std::optional<recording::Settings> reglages() const;

    // The state at start-up: the start now, then the default choices once the texts
    // are in; after the device choice, the 12 h / 24 h captions and the flow time bases.
    void demarre(const QDateTime& maintenant);
    void choixParDefaut();
    void apresChoixAppareil();
    // The lists of langue, each keeping its entry (codePays: the unit taken when the
    // unit list has none); then, after the registry's captions, the panel's own texts
    // through texte, the translator of that language.
    void changeLangue(const QString& langue, int16_t codePays);
    void changeTextes(const ui::Translator& texte);
    // The controls the device type shows: the card loggers show the 12 h / 24 h choice
    // and, with Advanced Options, the pulse settings, instead of the duration.
    void disposition(bool carteSD);
    // The memory-mode frame of the advanced options; the loggers from 2.11 have none.
    void montreModeMemoire(bool present);
    // "Démarrage immédiat": the start is now.
    void DateDemarrage_Click();

    // The show steps of a parameter read.
    void montrePeriode(uint16_t periode);
    void montreDepart(double secondes);
    // The scale, unit, thresholds and memory mode; the report lines they give.
    LignesRapport montreModeEtSeuils(const recording::Settings& r);
    void montrePeriodeDeclenchement(int64_t periode);
    void montreCommentaire(const QString& texte);
    void montreEEprom(const recording::Settings& r, bool horloge24hLue);

    // What the summary shows of the panel (its detail is the window's).
    recording::Panel resume() const;
    // The values that the report, the read-out, the calibration and the production
    // report take from the panel.
    QString textePeriode() const;
    QString texteDeclenchement() const;
    QString texteEchelle() const;
    QString texteEchelle(int index) const;
    int nombreEchelles() const;
    QStringList echelles() const;
    int echelle() const;
    QString texteUnite() const;
    QStringList unites() const;
    QList<int32_t> facteursUnites() const;
    int facteurUnite() const;
    int unite() const;
    bool pressionAbsolue() const;
    QString commentaire() const;
    QString legendeEchelle() const;
    QString legendeCommentaire() const;
    const QString& texteValeurSeuil() const { return TexteValeurSeuil; }

    // The left edge of the column in the window's area, in twips.
    static constexpr int kGaucheTwips = 4680;

private:
    void Construit(ui::CaptionRegistry& registre);
    void Connecte();
    void LimiteDemarrage();

    void CalculeDuree();
    void AuDessous_Click();
    void AuDessus_Click();
    void OneShot_Click();
    void PeriodeTrigger_Click();
    void BufferTournant_Click();
    void BufferNonTournant_Click();
    void PasDeSeuil_Click();
    void UnSeuil_Click();
    void DeuxSeuils_Click();
    void Check_advanced_Click();
    void DureeSaisie_Change();
    void ListePeriodeEchantillonage_Click();
    void ListeEchelles_Click();
    void ListeUnites_Click();
    void Seuil1_Change();
    void Seuil2_Change();

    // Entry 0 of the sampling list takes the custom period its box shows, the box's text
    // first brought within its rules.
    void AccordePeriodeSaisie();
    // The trigger list for the selected sampling period, with nothing selected.
    void RemplitPeriodeTrigger();
    // EchelleMini and EchelleMaxi of the selected scale.
    void ChargeLimitesEchelle();
    // The threshold box change handler, for either box.
    void SeuilChange(QLineEdit& boite, QLineEdit& autre, bool bas);
    void LegendesSeuils();
    void SuitResume() const { rappels_.resume(); }

    const loggerlink::DeviceState& etat_;
    loggerlink::Selections& selections_;
    const ui::Translator& T;
    Callbacks rappels_;

    QString TexteValeurSeuil;
    QString TexteLimiteBasse;
    QString TexteLimiteHaute;
    QString TexteAuDessus;
    QString TexteAuDessous;
    QString TexteEnDehors;
    QString TexteEnDedans;

    QCheckBox* Check_advanced = nullptr;
    QGroupBox* Frame5 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ListeEchelles = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* ListeUnites = nullptr;
    QLabel* LabelPeriodeEchantillonnage = nullptr;
    QComboBox* ListePeriodeEchantillonage = nullptr;
    QLineEdit* DureeSaisie = nullptr;
    QLabel* Label7 = nullptr;
    QDateEdit* DTPicker1 = nullptr;
    QLabel* Label9 = nullptr;
    QTimeEdit* DTPicker2 = nullptr;
    std::array<QRadioButton*, 2> AMPM{};
    QLabel* Label8 = nullptr;
    QLabel* DureeEnregistrement = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* DerniereMesure = nullptr;
    QGroupBox* FrameFlowParameter = nullptr;
    QLineEdit* CoefImpulsion = nullptr;
    QLineEdit* UniteImpulsion = nullptr;
    QComboBox* ListeTemps = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* BufferTournant = nullptr;
    QRadioButton* BufferNonTournant = nullptr;
    QGroupBox* Frame3 = nullptr;
    QRadioButton* PasDeSeuil = nullptr;
    QRadioButton* UnSeuil = nullptr;
    QRadioButton* DeuxSeuils = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* PressionAbsolue = nullptr;
    QLabel* LabelSeuil2 = nullptr;
    QLineEdit* Seuil2 = nullptr;
    QLabel* LabelSeuil1 = nullptr;
    QLineEdit* Seuil1 = nullptr;
    QLabel* Label10 = nullptr;
    QComboBox* PeriodeTrigger = nullptr;
    QCheckBox* OneShot = nullptr;
    QRadioButton* AuDessus = nullptr;
    QRadioButton* AuDessous = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Commentaire = nullptr;
};

} // namespace mainwindow
