#pragma once

#include "SetupState.h"

#include <QDialog>
#include <QPixmap>
#include <memory>

class IniFile;
class QAbstractButton;
namespace Ui {
class TsetupDlg;
}

// The system settings dialog "系统设置": background picture, disc play, tray icon, main window
// visibility, autostart and the search depth. Made for one opening: fill() from the main
// window's state, run it, and on OK take resultState(). Only the default background is written by
// the dialog itself, at once, to "bgImage"/"defaultFile" of the settings file: handed to the
// settings writer's thread, so the dialog never waits for another program's lock.
class TsetupDlg : public QDialog
{
    Q_OBJECT

public:
    // The settings file is read for the default background and written by CheckBox3; not owned.
    explicit TsetupDlg(IniFile *settings, QWidget *parent = nullptr);
    ~TsetupDlg() override;

    void fill(const SetupState &state);
    // The main window's state after OK, given the state the dialog was filled from.
    SetupState resultState(const SetupState &before) const;

    QString ChosenBgFile() const { return m_chosenBgFile; }
    QString BrowsedBgFile() const { return m_browsedBgFile; }
    QString DefaultBgFile() const { return m_defaultBgFile; }
    const QPixmap &preview() const { return m_preview; }
    bool previewStretched() const { return m_previewStretch; }

    // The picture-file filter offered by "浏览...": every format the picture loader reads.
    static QString pictureFilter();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ScrollBar1Change();
    void RadioButton2Click(QAbstractButton *button);
    void SpeedButton1Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void BitBtn1Click();
    void FormShow();
    void CheckBox6Click();

    void computeChosenBgFile();
    // Loads a picture file into the preview; an unreadable file is reported and the preview
    // keeps what it showed.
    bool loadPreview(const QString &file);
    void setPreview(const QPixmap &picture);
    void setPreviewStretch(bool stretch);
    void showPreview();

    std::unique_ptr<Ui::TsetupDlg> ui;
    IniFile *m_settings;
    QString m_chosenBgFile;
    QString m_browsedBgFile;
    QString m_defaultBgFile;
    QPixmap m_preview;
    bool m_previewStretch = true;
};
