#pragma once
// The UI services for tests: nothing is shown and nothing blocks. Every message box and
// dialog request is recorded, and answered from the queues the test fills; an empty
// queue answers as Enter would (the default button of a message box) and cancels a file
// or colour dialog. Sleeps are added up without sleeping and move the clock.
//
// As the real save dialog, one given the name of an existing file asks whether to replace
// it (not when the file is appended to): the question is recorded and answered from
// remplacer, "Yes" when that is empty; "No" keeps the dialog open for the next name.
//
// Constructing a ScriptedUi installs it; destroying it puts back what was installed.
#include "platform/ui/UiServices.h"

#include <deque>
#include <functional>
#include <vector>

namespace ui {

struct ShownMessage {
    QString texte;
    Buttons boutons;
    IconKind icone;
    QString titre;
    DefaultButton defaut;
};

struct FileRequest {
    enum class Kind { Ouvrir, Enregistrer };
    Kind genre;
    FileFilter filtre;
    bool plusieurs; // multi-selection asked (open only)
};

class ScriptedUi : public Services {
public:
    ScriptedUi();
    ~ScriptedUi() override;
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;

    BoxAnswer MsgBox(const QString& texte, Buttons boutons, IconKind icone, const QString& titre,
                     DefaultButton defaut = DefaultButton::Premier) override;
    QStringList FichiersAOuvrir(const FileFilter& f, bool plusieurs) override;
    QString FichierAEnregistrer(const FileFilter& f) override;
    std::optional<QColor> Colour(const QColor& initiale) override;

    void ChangePointeur(PointerShape p) override;
    PointerShape PointeurActuel() const override { return pointeur; }

    // Counts the yield, then runs surCession: what the user does while a loop yields
    // (press Quit, pick another language, ...).
    void Cede() override;
    void Attend(int millisecondes) override;
    QDateTime Maintenant() const override;

    void ChangeProprietaire(QWidget* p) override { proprietaire = p; }

    // Answers, taken from the front.
    std::deque<BoxAnswer> reponses;
    std::deque<QStringList> fichiersAOuvrir;
    std::deque<QString> fichiersAEnregistrer;
    std::deque<bool> remplacer; // the answers to the replace question: true is "Yes"
    std::deque<std::optional<QColor>> couleurs;

    // What was asked, in order.
    std::vector<ShownMessage> messages;
    std::vector<FileRequest> demandesFichier;
    QStringList questionsRemplacement;   // the existing file each replace question named
    std::vector<QColor> demandesCouleur; // the initial colour of each request
    std::vector<int> attentes;           // each sleep, in ms
    long long attenteTotale = 0;
    std::vector<PointerShape> changementsPointeur; // every call, also those that change nothing
    PointerShape pointeur = PointerShape::Defaut;
    int cessions = 0;
    std::function<void()> surCession;
    QWidget* proprietaire = nullptr;

    // The clock: the real one unless set; sleeps move a set clock on.
    QDateTime heure;

private:
    Services* precedent_;
};

} // namespace ui
