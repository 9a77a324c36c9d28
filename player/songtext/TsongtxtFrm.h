#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QTextEdit;
class QTimer;

namespace Ui {
class TsongtxtFrm;
}

// The small song-text window: lyrics or an introduction of a library entry, or the welcome
// tip, read-only, blue on sky blue. It slides in from the bottom-right corner of the desktop.
// With AutoHide set it slides out by itself 8 seconds after it rose or lost the focus, unless
// the user is in it; coming back to it within those 8 seconds keeps it up. Closing it (or Esc)
// slides it out and hides it; whoever shows the next text replaces it.
//
// It is a window of its own, with no parent widget: a skin styles every window and all the
// children of each, and this one must keep the system's look on any skin. The owner only
// keeps it above its own window.
class TsongtxtFrm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int HideDelayMs = 8000;

    explicit TsongtxtFrm(QWidget *owner = nullptr);
    ~TsongtxtFrm() override;

    // Lyrics and introductions are a few kilobytes, but a library record can hold anything,
    // and laying out megabytes (most of all in one long line) holds the window thread for
    // seconds. The window shows at most MaxShownChars characters, in lines of at most
    // MaxLineChars: a longer line goes on over the next ones.
    static constexpr qsizetype MaxShownChars = 32 * 1024;
    static constexpr qsizetype MaxLineChars = 1024;
    // What the window shows of a text.
    static QString shownText(const QString &text);

    // Empties the text area and puts the text in, bounded as shownText says.
    void setText(const QString &text);
    QString text() const;

    bool AutoHide() const { return m_autoHide; }
    void setAutoHide(bool autoHide) { m_autoHide = autoHide; }

    QTextEdit *RichEdit1 = nullptr;
    QTimer *Timer1 = nullptr;

    void Timer1Timer();
    void FormActivate();
    void FormDeactivate();
    // The user closes the window: true when it may close at once, false when it slides out
    // instead (it hides at the end of the slide).
    bool FormCloseQuery();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TsongtxtFrm> ui;
    QPointer<QWidget> m_owner;
    bool m_autoHide = false;
};
