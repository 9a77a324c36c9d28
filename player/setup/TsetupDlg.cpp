#include "TsetupDlg.h"
#include "ui_TsetupDlg.h"

#include "DefaultBackground.h"
#include "Dialogs.h"
#include "IniFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

namespace {

const QString Section = QStringLiteral("bgImage");
const QString DefaultKey = QStringLiteral("defaultFile");

} // namespace

TsetupDlg::TsetupDlg(IniFile *settings, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TsetupDlg>()), m_settings(settings)
{
    ui->setupUi(this);
    setFixedSize(size());
    ui->Image1->setAutoFillBackground(true);

    // A scroll bar takes no focus by default, which would leave the depth to the mouse alone;
    // and its keys run the way of a scrolled view's, Right going left: here Right and Up
    // deepen the search, as the bar shows it.
    ui->ScrollBar1->setFocusPolicy(Qt::StrongFocus);
    ui->ScrollBar1->setInvertedControls(false);
    connect(ui->ScrollBar1, &QScrollBar::valueChanged, this, &TsetupDlg::ScrollBar1Change);
    connect(ui->RadioButton1, &QRadioButton::clicked, this,
            [this] { RadioButton2Click(ui->RadioButton1); });
    connect(ui->RadioButton2, &QRadioButton::clicked, this,
            [this] { RadioButton2Click(ui->RadioButton2); });
    connect(ui->SpeedButton1, &QPushButton::clicked, this, &TsetupDlg::SpeedButton1Click);
    connect(ui->CheckBox1, &QCheckBox::clicked, this, &TsetupDlg::CheckBox1Click);
    connect(ui->CheckBox2, &QCheckBox::clicked, this, &TsetupDlg::CheckBox2Click);
    connect(ui->CheckBox3, &QCheckBox::clicked, this, &TsetupDlg::CheckBox3Click);
    connect(ui->CheckBox6, &QCheckBox::clicked, this, &TsetupDlg::CheckBox6Click);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TsetupDlg::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    ScrollBar1Change();
}

TsetupDlg::~TsetupDlg() = default;

void TsetupDlg::fill(const SetupState &state)
{
    ui->CheckBox4->setChecked(state.AutoPlay);
    ui->CheckBox7->setChecked(state.AutoRun);
    ui->CheckBox8->setChecked(state.RememberPositions);
    ui->ScrollBar1->setValue(state.SearchLevel);
    if (state.TrayVisible) {
        ui->CheckBox5->setEnabled(true);
        ui->CheckBox6->setChecked(true);
    }
    ui->CheckBox5->setChecked(state.MainVisible);
    ui->CheckBox1->setChecked(state.Stretch);
    setPreviewStretch(state.Stretch);
    setPreview(state.Background);

    // Until the user stores a default of their own, the picture shipped with the player is it.
    m_defaultBgFile = m_settings ? m_settings->readString(Section, DefaultKey,
                                                          DefaultBackground::shippedFile())
                                 : DefaultBackground::shippedFile();
    m_chosenBgFile = state.BgFile;
    ui->CheckBox2->setChecked(m_defaultBgFile == m_chosenBgFile);

    // The radio handler runs for the one checked here even when it is checked already, so the
    // background controls always match the choice.
    QRadioButton *choice = state.Background.isNull() ? ui->RadioButton1 : ui->RadioButton2;
    choice->setChecked(true);
    RadioButton2Click(choice);
}

SetupState TsetupDlg::resultState(const SetupState &before) const
{
    SetupState after = before;
    if (!m_preview.isNull() && ui->RadioButton2->isChecked()) {
        after.Stretch = ui->CheckBox1->isChecked();
        after.Background = m_preview;
        after.BgFile = m_chosenBgFile;
    } else {
        after.Background = QPixmap();
        after.BgFile.clear();
    }
    after.AutoPlay = ui->CheckBox4->isChecked();
    after.TrayVisible = ui->CheckBox6->isChecked();
    after.MainVisible = ui->CheckBox5->isChecked();
    after.AutoRun = ui->CheckBox7->isChecked();
    after.RememberPositions = ui->CheckBox8->isChecked();
    after.SearchLevel = ui->ScrollBar1->value();
    return after;
}

QString TsetupDlg::pictureFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    return QStringLiteral("所有图像文件|") + patterns.join(QLatin1Char(';')) +
           QStringLiteral("|所有文件(*.*)|*.*");
}

void TsetupDlg::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TsetupDlg::ScrollBar1Change()
{
    const int position = ui->ScrollBar1->value();
    const QString depth =
        position >= 50 ? QStringLiteral("无数") : QString::number(position);
    ui->Label1->setText(QStringLiteral("目录搜索深度为:") + depth + QStringLiteral("层"));
}

void TsetupDlg::RadioButton2Click(QAbstractButton *button)
{
    const bool picture = button == ui->RadioButton2;
    ui->SpeedButton1->setEnabled(picture);
    ui->CheckBox1->setEnabled(picture);
    ui->CheckBox2->setEnabled(picture);
    ui->GroupBox1->setEnabled(picture);
    if (picture) {
        // The preview follows "自动伸展图像" as soon as pictures can be chosen, so it shows
        // what OK will apply.
        setPreviewStretch(ui->CheckBox1->isChecked());
    } else {
        ui->CheckBox3->setEnabled(false);
        setPreviewStretch(false);
        setPreview(QPixmap());
    }
}

void TsetupDlg::SpeedButton1Click()
{
    const QStringList picked = Dialogs::provider().openFiles(
        this, QStringLiteral("打开图像"), pictureFilter(), QString(), false);
    if (picked.isEmpty())
        return;
    if (loadPreview(picked.first())) {
        m_browsedBgFile = picked.first();
        ui->CheckBox2->setChecked(false);
        // The picture is chosen: Enter now confirms it instead of browsing once more.
        ui->BitBtn1->setFocus();
    }
    FormShow();
}

void TsetupDlg::CheckBox1Click()
{
    setPreviewStretch(ui->CheckBox1->isChecked());
}

void TsetupDlg::CheckBox2Click()
{
    if (ui->CheckBox2->isChecked()) {
        if (!m_defaultBgFile.isEmpty() && QFileInfo::exists(m_defaultBgFile))
            loadPreview(m_defaultBgFile);
    } else if (!m_browsedBgFile.isEmpty()) {
        loadPreview(m_browsedBgFile);
    } else if (m_chosenBgFile != m_defaultBgFile) {
        loadPreview(m_chosenBgFile);
    } else {
        ui->CheckBox1->setChecked(false);
        ui->CheckBox3->setEnabled(false);
        setPreviewStretch(false);
        setPreview(QPixmap());
    }
    FormShow();
}

void TsetupDlg::computeChosenBgFile()
{
    if (ui->RadioButton2->isChecked()) {
        if (ui->CheckBox2->isChecked())
            m_chosenBgFile = m_defaultBgFile;
        else if (!m_browsedBgFile.isEmpty())
            m_chosenBgFile = m_browsedBgFile;
    }
    if (m_preview.isNull())
        m_chosenBgFile.clear();
}

void TsetupDlg::CheckBox3Click()
{
    if (!ui->CheckBox3->isChecked())
        return;
    computeChosenBgFile();
    if (!m_settings)
        return;
    // Written on the settings writer's thread: another program holding the file's lock must
    // not freeze the player. The failure is told by whatever outlives this dialog (its owner,
    // else the application), as the dialog may be closed by then.
    QObject *reporter = parent() ? parent() : static_cast<QObject *>(QCoreApplication::instance());
    m_settings->writeInBackground({{Section, DefaultKey, m_chosenBgFile}}, reporter,
                                  [](bool written, const QString &error) {
                                      if (!written)
                                          Dialogs::error(nullptr, QStringLiteral("Velmaris"), error);
                                  });
}

void TsetupDlg::BitBtn1Click()
{
    computeChosenBgFile();
    accept();
}

void TsetupDlg::FormShow()
{
    ui->CheckBox3->setEnabled(!m_preview.isNull());
}

void TsetupDlg::CheckBox6Click()
{
    if (!ui->CheckBox6->isChecked())
        ui->CheckBox5->setChecked(true);
    ui->CheckBox5->setEnabled(ui->CheckBox6->isChecked());
}

bool TsetupDlg::loadPreview(const QString &file)
{
    QImageReader reader(file);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        Dialogs::error(this, QStringLiteral("Velmaris"),
                       QStringLiteral("无法读取图像文件 %1:%2").arg(file, reader.errorString()));
        return false;
    }
    setPreview(QPixmap::fromImage(picture));
    return true;
}

void TsetupDlg::setPreview(const QPixmap &picture)
{
    m_preview = picture;
    showPreview();
}

void TsetupDlg::setPreviewStretch(bool stretch)
{
    m_previewStretch = stretch;
    showPreview();
}

void TsetupDlg::showPreview()
{
    // Unstretched, the picture keeps its size and the frame shows its top-left part.
    ui->Image1->setScaledContents(m_previewStretch);
    ui->Image1->setPixmap(m_preview);
}
