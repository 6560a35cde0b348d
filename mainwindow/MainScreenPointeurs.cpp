#include "mainwindow/MainScreenPointeurs.h"

namespace mainwindow {

void PointeursFenetre::AffichePointeurEcriture(const QString& page, const QString& buffer)
{
    c_.PageEcriture->setText(page);
    c_.BufferEcriture->setText(buffer);
}

void PointeursFenetre::AffichePointeurLecture(const QString& page, const QString& buffer)
{
    c_.PageLecture->setText(page);
    c_.BufferLecture->setText(buffer);
}

double PointeursFenetre::MaximumProgressBar1() const
{
    return c_.ProgressBar1->maximum();
}

void PointeursFenetre::ValeurProgressBar1(int valeur)
{
    c_.ProgressBar1->setValue(valeur);
}

void PointeursFenetre::BornesProgressBar2(int minimum, int maximum)
{
    c_.ProgressBar2->setRange(minimum, maximum);
}

void PointeursFenetre::LegendeCapacite(const QString& texte)
{
    c_.Capacite->setText(texte);
}

void PointeursFenetre::LegendeValeurCapacite(const QString& texte)
{
    c_.ValeurCapacite->setText(texte);
}

void PointeursFenetre::MontreFrame2(bool visible)
{
    c_.Frame2->setVisible(visible);
}

bool PointeursFenetre::Check_advanced() const
{
    return c_.Check_advanced->isChecked();
}

} // namespace mainwindow
