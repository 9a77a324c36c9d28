#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

// The full screen of an engine that offers one by itself: its picture window moves into a
// borderless window covering the screen, and back. Esc there leaves full screen without the
// player being asked, which is why the player reads isOn() before it toggles.
class EngineFullScreen : public QObject
{
    Q_OBJECT
public:
    explicit EngineFullScreen(QObject *parent = nullptr) : QObject(parent) {}
    ~EngineFullScreen() override;

    bool isOn() const { return m_window != nullptr; }
    void enter(QWidget *view);
    void leave();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_home;
    QRect m_homeGeometry;
};
