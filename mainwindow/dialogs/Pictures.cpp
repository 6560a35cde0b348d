#include "mainwindow/dialogs/Pictures.h"

#include "platform/ui/Twips.h"

#include <QLabel>

// The resource lives in a static library: its registration must be pulled in by hand.
static void InitialiseImages()
{
    Q_INIT_RESOURCE(pictures);
}

namespace mainwindow {

QPixmap ImageSplash()
{
    [[maybe_unused]] static const bool prete = (InitialiseImages(), true);
    return QPixmap(":/tavro/splash.png");
}

void MontreImageProduit(QLabel& image)
{
    image.setFixedSize(ui::twipsToPixels(1440), ui::twipsToPixels(900));
    image.setScaledContents(true);
    image.setPixmap(ImageSplash());
}

} // namespace mainwindow
