#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QTimer;
class ClickImage;

namespace Ui {
class TaboutDlg;
}

// The about box: the publisher over its shadow, the product line, and a picture panel on
// which the credits scroll up from below until the mail line stands 30 pixels under the
// panel's top; "<让我再看一次>" plays the scroll again. The two links open in the desktop's
// browser and mail program.
class TaboutDlg : public QDialog
{
    Q_OBJECT
public:
    using Opener = std::function<bool(const QUrl &)>;

    static const QString PublisherName;
    static const QString WebAddress;
    static const QString MailLink;
    static const QString RightsLine;
    static QString creditsText();

    static constexpr int ScrollIntervalMs = 30;
    static constexpr int ScrollEndTop = 30;

    // opener: how a link is opened; the desktop's default handler unless a test hands in its
    // own.
    explicit TaboutDlg(QWidget *parent = nullptr, Opener opener = {});
    ~TaboutDlg() override;

    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    ClickImage *Label2 = nullptr;
    ClickImage *Label6 = nullptr;
    ClickImage *Label7 = nullptr;
    QTimer *Timer1 = nullptr;

    void FormShow();
    void Label2Click();
    void Timer1Timer();
    void Label6Click(ClickImage *label);

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TaboutDlg> ui;
    Opener m_opener;
};
