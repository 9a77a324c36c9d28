#pragma once

#include <QIcon>
#include <QVector>

// The main window's two image lists. The window list is used by index: 0 and 1 the eject
// button's "close" and "open" faces, 2 and 3 the disc and search menu icons, 4 and 5 the
// loop picture's single and repeat faces, 6 and 7 the video picture's shown and hidden faces.
// The tray list holds the five frames of the tray icon's animation.
class MainImages
{
public:
    MainImages();

    enum Index {
        EjectClose = 0,
        EjectOpen = 1,
        DiscMenu = 2,
        SearchMenu = 3,
        LoopSingle = 4,
        LoopRepeat = 5,
        VideoShown = 6,
        VideoHidden = 7,
    };

    QIcon image(int index) const { return m_images.value(index); }
    int imageCount() const { return int(m_images.size()); }
    QIcon trayImage(int index) const { return m_tray.value(index); }
    int trayImageCount() const { return int(m_tray.size()); }

    // The picture of a button, by the button's designer name.
    static QIcon buttonPicture(const QString &name);

private:
    QVector<QIcon> m_images;
    QVector<QIcon> m_tray;
};
