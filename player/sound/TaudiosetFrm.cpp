#include "TaudiosetFrm.h"

#include "SoundHost.h"
#include "SoundRules.h"
#include "TMixer.h"
#include "Dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

namespace {

const char *const NoChannelModesText = "该媒体音频不支持声道调整!";

} // namespace

TaudiosetFrm::TaudiosetFrm(QWidget *parent) : SoundPanel(QStringLiteral("音频控制"), 100, parent)
{
    setObjectName(QStringLiteral("audiosetFrm"));
    setWindowTitle(QStringLiteral("音频控制"));

    Label1 = new QLabel(QStringLiteral("平衡:均衡"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(16, 16);
    Label1->resize(100, 14);
    TrackBar1 = new QSlider(Qt::Horizontal, Panel1);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setAccessibleName(QStringLiteral("平衡"));
    TrackBar1->setGeometry(24, 35, 81, 14);
    TrackBar1->setRange(-500, 500);
    TrackBar1->setSingleStep(50);
    TrackBar1->setPageStep(50);
    TrackBar1->setTickInterval(50);
    TrackBar1->setTickPosition(QSlider::TicksBelow);

    Label2 = new QLabel(QStringLiteral("声道:立体声"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(152, 16);
    Label2->resize(100, 14);
    TrackBar2 = new QSlider(Qt::Horizontal, Panel1);
    TrackBar2->setObjectName(QStringLiteral("TrackBar2"));
    TrackBar2->setAccessibleName(QStringLiteral("声道"));
    TrackBar2->setGeometry(160, 35, 73, 14);
    TrackBar2->setRange(-1, 1);
    TrackBar2->setSingleStep(1);
    TrackBar2->setPageStep(1);
    TrackBar2->setTickInterval(1);
    TrackBar2->setTickPosition(QSlider::TicksBelow);

    CheckBox1 = new QCheckBox(Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setAccessibleName(QStringLiteral("静音"));
    CheckBox1->move(112, 55);
    Label3 = new QLabel(QStringLiteral("静音"), Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->move(128, 56);
    Label3->setBuddy(CheckBox1);

    // Balance and channel have their neutral place in the middle: no filled part from the
    // left, which would read as a level.
    setStyleSheet(styleSheet() +
                  QStringLiteral("QSlider::sub-page:horizontal { background: #303030; }"));

    connect(TrackBar1, &QSlider::valueChanged, this, &TaudiosetFrm::TrackBar1Change);
    connect(TrackBar2, &QSlider::valueChanged, this, &TaudiosetFrm::TrackBar2Change);
    connect(CheckBox1, &QCheckBox::toggled, this, &TaudiosetFrm::CheckBox1Click);
}

void TaudiosetFrm::FormShow()
{
    showLook();
    DockUnderMain();
    if (!host())
        return;
    showChannelMode(host()->channelMode());
    if (TMixer *mixer = host()->mixer())
        showMute(mixer->GetXMute());
}

void TaudiosetFrm::showChannelMode(int mode)
{
    if (!SoundRules::isChannelMode(mode))
        return;
    const QSignalBlocker blocker(TrackBar2);
    TrackBar2->setValue(mode);
    Label2->setText(SoundRules::channelLabel(mode));
}

void TaudiosetFrm::showMute(bool muted)
{
    const QSignalBlocker blocker(CheckBox1);
    CheckBox1->setChecked(muted);
}

void TaudiosetFrm::TrackBar1Change()
{
    const int position = TrackBar1->value();
    const SoundRules::BalanceCommand command = SoundRules::balanceCommand(
        host() ? host()->engineKind() : 0, position, TrackBar1->maximum());
    switch (command.target) {
    case SoundRules::BalanceCommand::MciChannelVolumes:
        // Both are sent even when the first is refused.
        SetMciAudio(4, command.rightVolume);
        SetMciAudio(5, command.leftVolume);
        break;
    case SoundRules::BalanceCommand::WmpBalance:
        host()->setWmpBalance(command.balance);
        break;
    case SoundRules::BalanceCommand::Nothing:
        break;
    }
    Label1->setText(command.label);
}

void TaudiosetFrm::TrackBar2Change()
{
    if (!host())
        return;
    const int mode = TrackBar2->value();
    if (!SoundRules::engineTakesChannelModes(host()->engineKind())) {
        Dialogs::information(this, QCoreApplication::applicationName(),
                             QString::fromUtf8(NoChannelModesText));
        // The slider goes back to the mode in force, so slider and label agree.
        showChannelMode(host()->channelMode());
        return;
    }
    host()->setChannelModeField(mode);
    SetChannelMode(mode);
    Label2->setText(SoundRules::channelLabel(mode));
}

void TaudiosetFrm::CheckBox1Click()
{
    if (TMixer *mixer = host() ? host()->mixer() : nullptr)
        mixer->SetXMute(CheckBox1->isChecked());
}

void TaudiosetFrm::SetChannelMode(int mode)
{
    if (host() && SoundRules::isChannelMode(mode))
        host()->applyChannelMode(mode);
}

QString TaudiosetFrm::SetMciAudio(int request, int value)
{
    if (!host())
        return QString();
    return SendMciCommand([this, request, value] { return host()->mciSetAudio(request, value); });
}
