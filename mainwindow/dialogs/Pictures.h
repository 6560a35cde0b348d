#pragma once
// The pictures shipped inside the program (app/splash.png, embedded by pictures.qrc).
#include <QPixmap>

class QLabel;

namespace mainwindow {

// The splash picture.
QPixmap ImageSplash();

// The product picture of the About box and the GSM dialog: the splash picture,
// stretched to a small frame of its own proportions.
void MontreImageProduit(QLabel& image);

} // namespace mainwindow
