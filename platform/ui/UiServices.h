#pragma once
// The services every window uses in place of the platform's message boxes, common
// dialogs, mouse pointer, DoEvents, Sleep and Now. The program runs on the Qt form
// (QtUi.h) unless something else is installed; tests install ScriptedUi (ScriptedUi.h),
// which records what was shown and answers as told, so that nothing ever blocks on a
// real dialog.
//
// Activation: the dialogs these services show are not windows of the program in the
// sense of the main window's activation handler. ActivationWatcher.h filters them out.
#include "platform/clock/Clock.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>

class QWidget;

namespace ui {

// Button sets, icons and answers carry the platform's message-box codes, so that every
// call site names them alike.
enum class Buttons {
    OK = 0,
    OKAnnuler = 1,
    AbandonReessayerIgnorer = 2,
    OuiNonAnnuler = 3,
    OuiNon = 4,
    ReessayerAnnuler = 5
};
enum class IconKind { Aucune = 0, Critique = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class BoxAnswer { OK = 1, Annuler = 2, Abandon = 3, Reessayer = 4, Ignorer = 5, Oui = 6, Non = 7 };
enum class PointerShape { Defaut, Sablier };
// The button Enter presses, by its place in the set; a place the set lacks is its first.
enum class DefaultButton { Premier = 0, Deuxieme = 256, Troisieme = 512 };

// The place in the set of the button Enter presses, from 0.
std::size_t PlaceParDefaut(Buttons boutons, DefaultButton defaut);
// The answer Enter gives.
BoxAnswer ReponseParDefaut(Buttons boutons, DefaultButton defaut);

struct FileFilter {
    QString titre;
    QString dossier;           // folder the dialog opens in
    QString nom;               // proposed file name
    QString filtre;            // Qt filter text, e.g. "Text (*.txt);;All (*)"
    QString extensionDefaut{}; // added to a typed name that has none, e.g. "txt"
    bool ajout = false;        // the file chosen is appended to: an existing one is no question
};

class Services {
public:
    virtual ~Services() = default;

    // An empty title stands for the program's title. A question whose yes destroys
    // something names its No as the default.
    virtual BoxAnswer MsgBox(const QString& texte, Buttons boutons = Buttons::OK,
                             IconKind icone = IconKind::Aucune, const QString& titre = QString(),
                             DefaultButton defaut = DefaultButton::Premier) = 0;
    // Full paths; empty list: cancelled.
    virtual QStringList FichiersAOuvrir(const FileFilter& f, bool plusieurs) = 0;
    // Full path; empty text: cancelled. Choosing an existing file asks whether to replace
    // it, unless the file is appended to; "No" leaves the dialog open for another name.
    virtual QString FichierAEnregistrer(const FileFilter& f) = 0;
    // No value: cancelled.
    virtual std::optional<QColor> Colour(const QColor& initiale) = 0;

    // The pointer is a state, not a stack: setting the hourglass twice needs one reset.
    virtual void ChangePointeur(PointerShape p) = 0;
    virtual PointerShape PointeurActuel() const = 0;

    virtual void Cede() = 0;                    // let the event loop run once
    virtual void Attend(int millisecondes) = 0; // blocking pause: the window does not respond meanwhile
    virtual QDateTime Maintenant() const = 0;

    // The window that owns the dialogs these services show (may be null: then the
    // active window owns them).
    virtual void ChangeProprietaire(QWidget* proprietaire) = 0;
};

// The services in force; the Qt form until something else is installed.
Services& Ui();
// Installs s (not owned) and returns the previous services; nullptr restores the Qt form.
Services* InstalleUi(Services* s);

// The pauses of the services in force at each call, for code that knows no window.
platform::Clock& UiClock();
// A message with the OK button alone and no icon (an empty title is the program's): how
// the link tells that a logger did not answer.
void PlainMessage(const QString& texte, const QString& titre);

} // namespace ui
