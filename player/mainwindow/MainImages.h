#pragma once

#include <QIcon>
#include <QVector>

// The main window's two image lists. The window list is used by index: 0 and 1 the eject
// button's "close" and "open" faces, 2 and 3 the disc and search menu icons, 4 and 5 the
// loop picture's single and repeat faces, 6 and 7 the video picture's shown and hidden faces.
// The tray list holds the five frames of the tray icon's animation. Each picture is read on
// first use.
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

    QIcon image(int index) const;
    int imageCount() const { return int(m_images.size()); }
    QIcon trayImage(int index) const;
    int trayImageCount() const { return int(m_tray.size()); }

    // The picture of a button, by the button's designer name.
    static QIcon buttonPicture(const QString &name);

private:
    // Null until first asked for (see image and trayImage).
    mutable QVector<QIcon> m_images;
    mutable QVector<QIcon> m_tray;
};
