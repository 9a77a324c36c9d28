#include "TsongtxtFrm.h"

#include "SlideWindow.h"
#include "ui_TsongtxtFrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QWindow>
#include <QTimer>

#include <algorithm>

TsongtxtFrm::TsongtxtFrm(QWidget *owner)
    // Only a close button on its frame: the window is narrow, and the window manager's other
    // buttons would leave too little room for a caption such as "电台简介：本地测试电台".
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TsongtxtFrm>()), m_owner(owner)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("songtxtFrm"));
    RichEdit1 = ui->RichEdit1;
    setFixedSize(227, 298);
    // The window keeps its own colours whatever the desktop's style: lyrics must stay
    // readable, blue on sky blue.
    setStyleSheet(QStringLiteral("QTextEdit#RichEdit1 { background-color: rgb(166, 202, 240);"
                                 " color: rgb(0, 0, 255); }"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(HideDelayMs);
    connect(Timer1, &QTimer::timeout, this, &TsongtxtFrm::Timer1Timer);
}

TsongtxtFrm::~TsongtxtFrm() = default;

QString TsongtxtFrm::shownText(const QString &text)
{
    const qsizetype end = std::min(text.size(), MaxShownChars);
    QString shown;
    shown.reserve(end + end / MaxLineChars + 4);
    qsizetype lineLength = 0;
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n')) {
            lineLength = 0;
        } else if (++lineLength > MaxLineChars && !c.isLowSurrogate()) {
            shown += QLatin1Char('\n');
            lineLength = 1;
        }
        shown += c;
    }
    if (text.size() > end)
        shown += QStringLiteral("\n……");
    return shown;
}

void TsongtxtFrm::setText(const QString &text)
{
    RichEdit1->clear();
    RichEdit1->setPlainText(shownText(text));
}

QString TsongtxtFrm::text() const
{
    return RichEdit1->toPlainText();
}

void TsongtxtFrm::Timer1Timer()
{
    Timer1->stop();
    SlideWindow(this, false);
}

void TsongtxtFrm::FormActivate()
{
    Timer1->stop();
}

void TsongtxtFrm::FormDeactivate()
{
    if (m_autoHide)
        Timer1->start();
}

void TsongtxtFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    qApp->installEventFilter(this);
    if (m_owner && m_owner->window()->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(m_owner->window()->windowHandle());
    // A window that rose by itself has not been given the focus, so no focus loss would ever
    // start the wait: it starts as the window shows, and stops as soon as the user comes in.
    if (m_autoHide && !isActiveWindow())
        Timer1->start();
}

void TsongtxtFrm::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

bool TsongtxtFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Esc puts the window away as its close button does; without a window manager it is the
    // only way to. The key is this window's alone: neither the player's Esc shortcut (full
    // screen) nor its application-wide key table hears of it. The filter sits on the
    // application, installed after theirs, so it sees the key first.
    const bool shortcutCheck = event->type() == QEvent::ShortcutOverride;
    if ((shortcutCheck || event->type() == QEvent::KeyPress) && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            event->accept();
            if (!shortcutCheck && FormCloseQuery())
                hide();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TsongtxtFrm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            FormActivate();
        else
            FormDeactivate();
    }
    QWidget::changeEvent(event);
}

bool TsongtxtFrm::FormCloseQuery()
{
    Timer1->stop();
    if (!isVisible())
        return true;
    // A visible window sinks back along its path and hides at the end of the slide; it is
    // never freed here, the next display replaces it.
    SlideWindow(this, false);
    return false;
}

void TsongtxtFrm::closeEvent(QCloseEvent *event)
{
    // Only the user's own close waits for the slide. A close from the program (the player
    // quitting closes every window) goes through at once: refusing it would cancel the quit.
    if (event->spontaneous() && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    Timer1->stop();
    event->accept();
}
