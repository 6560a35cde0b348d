#pragma once
// The About box: product, program version, and the system-information tool. Not
// translated. A new instance each time, modal, owned by the main window.
//
// The system-information tool is the program that the environment setting
// TAVRO_SYSINFO names (none by default); it is started with an empty argument list,
// never through a shell.
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace mainwindow {

class frmAbout : public QDialog {
public:
    // The program's own version numbers.
    static constexpr int kMajeure = 4;
    static constexpr int kMineure = 0;
    static constexpr int kRevision = 12;

    frmAbout(QWidget* proprietaire, const QString& NomTavro);

    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void StartSysInfo();

private:
    QLabel* Image1;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QLabel* lblDisclaimer;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;

    QString NomTavro_;
};

} // namespace mainwindow
