/*
 * Builds the play settings panel inside SoundPanel's Panel1 and ties its two sliders and four
 * check boxes to the host's play settings. FormShow copies the host's switches and loop count into
 * the widgets and recomputes the speed position. Because setValue and setChecked emit their
 * signals only when the value changes, a reload runs a handler only for a widget whose value
 * changed, and that handler writes the value back to the host or the engine. The speed handler
 * lets SoundRules choose a target, either the WMP rate or an MCI speed command. setRate lets
 * outside media controls move the same slider.
 */
#include "TvideosetFrm.h"

#include "SoundHost.h"
#include "SoundRules.h"
#include "playback/MediaKind.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QSlider>

TvideosetFrm::TvideosetFrm(QWidget *parent) : SoundPanel(QStringLiteral("播放设置"), 101, parent)
{
    setObjectName(QStringLiteral("videosetFrm"));
    setWindowTitle(QStringLiteral("播放设置") + QString(83, QLatin1Char(' ')));

    auto label = [this](const char *name, const QString &text, int x, int y) {
        auto *l = new QLabel(text, Panel1);
        l->setObjectName(QLatin1String(name));
        l->move(x, y);
        return l;
    };
    auto box = [this](const char *name, const QString &accessible, int x, int y) {
        auto *b = new QCheckBox(Panel1);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(accessible);
        // Every box starts checked, so the first FormShow that loads a false setting emits toggled
        // and writes that false back to the host.
        b->setChecked(true);
        b->move(x, y);
        return b;
    };

    Label1 = label("Label1", QStringLiteral("播放次数:1"), 16, 8);
    Label1->resize(120, 14);
    TrackBar1 = new QSlider(Qt::Horizontal, Panel1);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setAccessibleName(QStringLiteral("播放次数"));
    TrackBar1->setGeometry(16, 25, 73, 15);
    // Four positions, one through four; SoundRules turns each position into a loop count and its
    // label.
    TrackBar1->setRange(1, 4);
    TrackBar1->setValue(1);
    TrackBar1->setSingleStep(1);
    TrackBar1->setPageStep(1);
    TrackBar1->setTickInterval(1);
    TrackBar1->setTickPosition(QSlider::TicksBelow);

    Label2 = label("Label2", QStringLiteral("播放速度:适中"), 152, 8);
    Label2->resize(110, 14);
    TrackBar2 = new QSlider(Qt::Horizontal, Panel1);
    TrackBar2->setObjectName(QStringLiteral("TrackBar2"));
    TrackBar2->setAccessibleName(QStringLiteral("播放速度"));
    TrackBar2->setGeometry(160, 25, 89, 15);
    // There are twenty-one speed positions with 10 in the middle, which matches the initial label;
    // each tick marks every second step.
    TrackBar2->setRange(0, 20);
    TrackBar2->setValue(10);
    TrackBar2->setSingleStep(1);
    TrackBar2->setPageStep(1);
    TrackBar2->setTickInterval(2);
    TrackBar2->setTickPosition(QSlider::TicksBelow);

    CheckBox3 = box("CheckBox3", QStringLiteral("顺序播放"), 17, 46);
    Label3 = label("Label3", QStringLiteral("顺序播放"), 33, 46);
    CheckBox2 = box("CheckBox2", QStringLiteral("列表循环"), 16, 64);
    Label4 = label("Label4", QStringLiteral("列表循环"), 32, 65);
    CheckBox1 = box("CheckBox1", QStringLiteral("自动视频"), 152, 46);
    Label5 = label("Label5", QStringLiteral("自动视频"), 168, 46);
    CheckBox4 = box("CheckBox4", QStringLiteral("自动窗口提示"), 152, 64);
    Label6 = label("Label6", QStringLiteral("自动窗口提示"), 168, 65);
    Label3->setBuddy(CheckBox3);
    Label4->setBuddy(CheckBox2);
    Label5->setBuddy(CheckBox1);
    Label6->setBuddy(CheckBox4);

    connect(TrackBar1, &QSlider::valueChanged, this, &TvideosetFrm::TrackBar1Change);
    connect(TrackBar2, &QSlider::valueChanged, this, &TvideosetFrm::TrackBar2Change);
    connect(CheckBox1, &QCheckBox::toggled, this, &TvideosetFrm::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::toggled, this, &TvideosetFrm::CheckBox2Click);
    connect(CheckBox3, &QCheckBox::toggled, this, &TvideosetFrm::CheckBox3Click);
    connect(CheckBox4, &QCheckBox::toggled, this, &TvideosetFrm::CheckBox4Click);
}

void TvideosetFrm::FormShow()
{
    // Without a host the switches keep their current state, but the look and the docking are still
    // refreshed.
    if (host()) {
        CheckBox1->setChecked(host()->autoVideo());
        CheckBox2->setChecked(host()->loopPlay());
        CheckBox3->setChecked(host()->orderPlay());
        CheckBox4->setChecked(host()->autoTip());
    }
    showLook();
    DockUnderMain();
    if (!host())
        return;
    const int loopCount = host()->loopCount();
    // A changed slider runs its change handling, which applies LoopCount to the engine.
    TrackBar1->setValue(SoundRules::loopSliderPosition(loopCount));
    Label1->setText(SoundRules::loopLabel(loopCount));
    // Likewise a changed speed position sends the speed again (the fast button's 2000).
    TrackBar2->setValue(SoundRules::speedPositionOnShow(
        host()->engineKind(), host()->engineKind() == ekWmp ? host()->wmpRate() : 1.0,
        host()->playButtonDown(), host()->fastButtonDown(), TrackBar2->value()));
}

void TvideosetFrm::TrackBar1Change()
{
    // The label changes even without a host, so the slider and its text stay in step.
    const SoundRules::LoopSetting setting = SoundRules::loopFromSlider(TrackBar1->value());
    Label1->setText(setting.label);
    if (!host())
        return;
    host()->setLoopCount(setting.loopCount);
    host()->loopCountChanged(this);
}

void TvideosetFrm::TrackBar2Change()
{
    const int position = TrackBar2->value();
    const SoundRules::SpeedCommand command =
        SoundRules::speedCommand(host() ? host()->engineKind() : 0, position);
    switch (command.target) {
    case SoundRules::SpeedCommand::WmpRate:
        host()->setWmpRate(command.rate);
        break;
    case SoundRules::SpeedCommand::MciSpeed:
        SetMciSpeed(command.thousandths);
        break;
    case SoundRules::SpeedCommand::Nothing:
        break;
    }
    // Updated whether or not the engine took the speed.
    Label2->setText(command.label);
}

void TvideosetFrm::CheckBox1Click()
{
    if (host())
        host()->setAutoVideo(CheckBox1->isChecked());
}

void TvideosetFrm::CheckBox2Click()
{
    if (host())
        host()->setLoopPlay(CheckBox2->isChecked());
}

void TvideosetFrm::CheckBox3Click()
{
    if (host())
        host()->setOrderPlay(CheckBox3->isChecked());
}

void TvideosetFrm::CheckBox4Click()
{
    if (host())
        host()->setAutoTip(CheckBox4->isChecked());
}

QString TvideosetFrm::SetMciSpeed(int thousandths)
{
    if (!host())
        return QString();
    // host is checked first because the lambda calls through it. An empty string means success, as
    // SendMciCommand reports it.
    return SendMciCommand([this, thousandths] { return host()->mciSetSpeed(thousandths); });
}

double TvideosetFrm::slowestRate() const
{
    // Both ends come from the slider's own range through speedRate, so the rates offered outside
    // always match a position the slider can reach.
    return SoundRules::speedRate(TrackBar2->minimum());
}

double TvideosetFrm::fastestRate() const
{
    return SoundRules::speedRate(TrackBar2->maximum());
}

void TvideosetFrm::setRate(double rate)
{
    // qBound keeps a rate beyond either end on the nearest end, position 0 or 20.
    const int position =
        qBound(TrackBar2->minimum(), SoundRules::speedPosition(rate), TrackBar2->maximum());
    // The engine of a new medium may play at another speed than the slider shows.
    if (position == TrackBar2->value())
        TrackBar2Change();
    else
        TrackBar2->setValue(position);
}
