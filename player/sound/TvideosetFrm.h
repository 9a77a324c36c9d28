#pragma once

#include "SoundPanel.h"
#include "interfaces/SpeedControlInterface.h"

class QCheckBox;
class QLabel;
class QSlider;

// The play settings window: repeat count, playing speed and the four switches of how media
// follow each other. Holds no state of its own: each showing reloads it from the main
// window's fields and the engine. Docks under the main window.
class TvideosetFrm : public SoundPanel, public SpeedControlInterface
{
    Q_OBJECT
public:
    explicit TvideosetFrm(QWidget *parent = nullptr);

    // Also the refresh that the play and fast buttons, the repeat picture and the
    // controller's playSettingsChanged ask for.
    void FormShow() override;

    // Handlers.
    void TrackBar1Change();
    void TrackBar2Change();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void CheckBox4Click();

    // The MCI set-speed command, in thousandths of normal speed; a refusal shows its error
    // text. The error text, empty on success.
    QString SetMciSpeed(int thousandths);

    // SpeedControlInterface, for the desktop's media controls.
    double slowestRate() const override;
    double fastestRate() const override;
    void setRate(double rate) override;

    QLabel *Label1 = nullptr;
    QSlider *TrackBar1 = nullptr;
    QLabel *Label2 = nullptr;
    QSlider *TrackBar2 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // AutoVideo
    QCheckBox *CheckBox2 = nullptr; // LoopPlay
    QCheckBox *CheckBox3 = nullptr; // OrderPlay
    QCheckBox *CheckBox4 = nullptr; // AutoTip
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
};
