/*
 * Declares an adapter that lets code knowing only the liaison::ControlesPointeurs interface show
 * the memory pointers and the fill level in the main window, and ask it for the bar's maximum and
 * the advanced check.
 */
#pragma once
// The main window's controls as the memory-pointer display sees them.
#include "link/Pointeurs.h"
#include "mainwindow/MainScreenControls.h"

namespace mainwindow {

class PointeursFenetre : public liaison::ControlesPointeurs {
public:
    explicit PointeursFenetre(MainScreenControls& c) : c_(c) {}

    void AffichePointeurEcriture(const QString& page, const QString& buffer) override;
    void AffichePointeurLecture(const QString& page, const QString& buffer) override;
    double MaximumProgressBar1() const override;
    void ValeurProgressBar1(int valeur) override;
    void BornesProgressBar2(int minimum, int maximum) override;
    void LegendeCapacite(const QString& texte) override;
    void LegendeValeurCapacite(const QString& texte) override;
    void MontreFrame2(bool visible) override;
    bool Check_advanced() const override;

private:
    // Not owned: the controls given to the constructor must outlive this object.
    MainScreenControls& c_;
};

} // namespace mainwindow
