#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QToolButton;
class SoundHost;

// The common frame of the two sound windows: a title strip (Panel2: menu button, caption,
// close button) over a body (Panel1) whose background picture (Image1) is the main
// window's. The window docks under the main window, is dragged by its strip, and snaps back
// under the main window when dropped with a corner over it.
class SoundPanel : public QWidget
{
    Q_OBJECT
public:
    // caption: the strip's text; clientHeight: the height of the whole client area.
    SoundPanel(const QString &caption, int clientHeight, QWidget *parent);
    ~SoundPanel() override;

    // The player as this window sees it: not owned (tests), or owned (start-up's wiring).
    void setHost(SoundHost *host) { m_host = host; }
    void adoptHost(std::unique_ptr<SoundHost> host);
    SoundHost *host() const { return m_host; }

    // The look, for the skin commands. The built-in look has no frame, shows the title strip,
    // a raised body and the background picture; the framed look has a tool-window frame and
    // none of these.
    void setFramed(bool framed);
    bool isFramed() const { return m_framed; }
    // The body's background picture (a null picture: none), stretched to the body or drawn
    // at its size from the top-left corner.
    void setBackgroundPicture(const QPixmap &picture, bool stretch);
    QPixmap backgroundPicture() const { return m_picture; }

    // Places the window directly below the main window, left edges aligned.
    void DockUnderMain();
    // The drop rule: a corner of this window over the main window's client area.
    bool overlapsMain() const;
    // Runs the show handling (FormShow) of the window.
    virtual void FormShow() = 0;

    // Runs one MCI command (set-audio, set-speed); a refusal shows its error text in a box.
    // The error text, empty on success.
    QString SendMciCommand(const std::function<QString()> &command);

    // Strip buttons.
    void SpeedButton1Click();
    void SpeedButton2Click();

    QFrame *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *Image1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;

protected:
    // The look-dependent part of the show handling: the picture in the built-in look.
    void showLook();
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyPicture();

    std::unique_ptr<SoundHost> m_ownedHost;
    SoundHost *m_host = nullptr;
    QLabel *m_caption = nullptr;
    QPixmap m_picture;
    bool m_stretch = true;
    bool m_framed = false;
};
