#pragma once
// The read-out loop: one record per exchange (command 10), with its retry and abort
// rules, the grouping of the records into lines and the progress counts. The link, the
// window and the files stay outside, behind the two interfaces below, so that tests and
// the benchmark drive the loop directly.
//
// Each pass: send the request, read the 10-byte reply, step the progress and yield, decode
// the reply, then stop at the end of the data or when the read-out was cancelled.
// [10, 1] restarts the logger's stream; it is sent until a first reply with its echo
// came back, [10, 0] from then on. Up to five empty reads in a row are retried after
// re-opening the link; the sixth aborts (the link shows its message on that read).
// After the first record, an exchange that brings no usable reply (none, cut short, a
// wrong echo) followed by one that does means the logger has gone past a record that is
// now lost: such records are counted, so that a recording with holes never passes for
// complete. A line that cannot be written stops the read-out at once.
#include "link/protocol/TrameCommande.h"
#include "service/readout/Grouping.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace service {

using ReponseLecture = std::array<uint8_t, 10>;

class ReadoutLink {
public:
    virtual ~ReadoutLink() = default;
    // Writes the request and reads the reply. No value: nothing came back (the link has
    // closed itself); montreErreur: the link shows its failure message then.
    virtual std::optional<ReponseLecture> Echange(const loggerlink::TrameLecture& trame,
                                                  bool montreErreur) = 0;
    // Opens the link again after an empty read.
    virtual void Reouvre() = 0;
};

class ReadoutProgress {
public:
    virtual ~ReadoutProgress() = default;
    // Once per exchange, before its reply is decoded: step the progress bar, yield.
    virtual void Avance() = 0;
    // Before each line: the lines written so far and the progress bar's maximum.
    virtual void Compte(int ecrits, int maximum) = 0;
    // Checked after each pass: false once the read-out was cancelled.
    virtual bool Continue() = 0;
};

enum class ReadoutEnd {
    FinDesDonnees,      // the logger said it has no more records
    Annulee,            // cancelled: ends as at the end of the data
    Abandon,            // six empty reads in a row
    EcritureImpossible, // a line could not be written
};

// The number of consecutive empty reads that are retried silently.
inline constexpr int kEssaisSilencieux = 5;

class ReadoutLoop {
public:
    // maximum: the progress bar's maximum, the number of records the logger holds.
    ReadoutLoop(ReadoutLink& lien, ReadoutProgress& suivi, Grouping::Sortie ecrit, int maximum);

    // Runs the loop. At the end of the data or a cancel the waiting group is written too.
    ReadoutEnd Execute();
    int LignesEcrites() const { return ecrits_; }
    // Records the logger went past without a usable reply.
    int EnregistrementsPerdus() const { return perdus_; }

private:
    // true: the end-of-data reply.
    bool Decode(const ReponseLecture& r);

    ReadoutLink& lien_;
    ReadoutProgress& suivi_;
    Grouping::Sortie ecrit_;
    int maximum_;
    int ecrits_ = 0;
    int perdus_ = 0;
    bool ecritureImpossible_ = false;
    Grouping groupe_;
};

} // namespace service
