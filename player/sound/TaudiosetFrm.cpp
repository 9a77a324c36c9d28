/*
 * Builds a frameless audio window with a three-position channel slider and a mute check box, and
 * passes mute changes on to the main window's mixer. The show methods set the widgets from
 * outside. When showMute changes the box, it also emits toggled, so the mixer gets SetXMute again
 * whenever a main window has been wired.
 */
#include "TaudiosetFrm.h"

#include "TMixer.h"
#include "interfaces/MainWindowInterface.h"

#include <QCheckBox>
#include <QSlider>

TaudiosetFrm::TaudiosetFrm(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("audiosetFrm"));
    setWindowTitle(QStringLiteral("音频控制"));
    resize(270, 100);

    TrackBar2 = new QSlider(Qt::Horizontal, this);
    TrackBar2->setObjectName(QStringLiteral("TrackBar2"));
    TrackBar2->setGeometry(160, 35 + 17, 73, 14);
    // The three positions are -1, 0 and 1, so a channel mode outside that range is clamped to the
    // nearest end.
    TrackBar2->setRange(-1, 1);
    TrackBar2->setSingleStep(1);
    TrackBar2->setTickInterval(1);
    TrackBar2->setTickPosition(QSlider::TicksBelow);

    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setAccessibleName(QStringLiteral("静音"));
    CheckBox1->move(112, 55 + 17);
    connect(CheckBox1, &QCheckBox::toggled, this, &TaudiosetFrm::CheckBox1Click);
}

void TaudiosetFrm::CheckBox1Click()
{
    // m_main stays null until wire is called, and until then toggling the box changes nothing
    // else.
    if (m_main && m_main->Mixer1())
        m_main->Mixer1()->SetXMute(CheckBox1->isChecked());
}

void TaudiosetFrm::showMute(bool muted)
{
    CheckBox1->setChecked(muted);
}

void TaudiosetFrm::showChannelMode(int mode)
{
    TrackBar2->setValue(mode);
}
