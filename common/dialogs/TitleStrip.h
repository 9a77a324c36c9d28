#pragma once

#include <QObject>
#include <QString>

class QFontMetrics;
class QLabel;

// Keeps a title strip's text within the room the strip leaves between its buttons. A long
// title is shortened in the middle: its first keptPrefix characters (the program's name)
// and as much of its end (the file name) as fits stay.
class TitleStrip : public QObject
{
public:
    // room: the width the text may take, given the label's width (the label may run under
    // buttons); nullptr: the label's own width.
    using Room = int (*)(int labelWidth);

    TitleStrip(QLabel *label, int keptPrefix, Room room = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }

    static QString shorten(const QString &text, const QFontMetrics &metrics, int width,
                           int keptPrefix);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refit();

    QLabel *m_label;
    int m_keptPrefix;
    Room m_room;
    QString m_text;
};
