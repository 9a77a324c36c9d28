#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Skins every window of the application from a ".SKN" file: a Qt resource bundle made with
// "rcc -binary" that holds, under its root,
//   skin.qss   the style sheet (UTF-8; required, not empty)
//   skin.txt   optional "name=..." and "author=..." lines (UTF-8)
//   pictures   any other files, which the sheet names as url(:/skin/<file>)
// The bundle is read into memory, checked (SkinBundle) and registered from that copy under the
// fixed root ":/skin" while it is the loaded skin, and unregistered when another replaces it.
//
// The sheet goes onto each window that has no parent widget, joined after the window's own
// sheet (restored when the engine is switched off); dialogs and menus with a parent inherit it
// from their owner. A window keeps the system look when SkinData1FormSkin says no: the class
// "TsongtxtFrm", or any window whose property "velmarisKeepSystemLook" is true. Such a window
// must be made without a parent widget, since a child window inherits its owner's sheet.
class SkinEngine : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *ResourceRoot = "/skin";
    static constexpr const char *KeepSystemLookProperty = "velmarisKeepSystemLook";

    explicit SkinEngine(QObject *parent = nullptr);
    ~SkinEngine() override;

    // Loads a skin file; the look changes at once when the engine is active. A file that is
    // missing, damaged, too large, without a style sheet or whose sheet names files outside
    // the bundle is refused: false, *error says why in the user's words, and the skin in
    // force stays.
    bool loadSkinFile(const QString &path, QString *error);
    // loadSkinFile, reporting a refusal in an error box through the dialog seam.
    bool loadSkinFileOrReport(QWidget *parent, const QString &path);

    void setActive(bool active);
    bool isActive() const { return m_active; }

    // The file loaded last (empty before the first load), whether active or not.
    QString skinFile() const { return m_file; }
    QString skinName() const { return m_name; }
    QString skinAuthor() const { return m_author; }
    QString styleSheet() const { return m_sheet; }

    // Whether the engine skins a window at all: no for the song-text window.
    static bool SkinData1FormSkin(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static const uchar *bundleData(const QByteArray &bundle);
    void applyToAll();
    void applyTo(QWidget *window);
    void removeFromAll();
    void removeFrom(QWidget *window);

    bool m_active = false;
    QByteArray m_bundle; // registered with Qt while loaded: must not change or go
    QString m_file;
    QString m_sheet;
    QString m_name;
    QString m_author;
};
