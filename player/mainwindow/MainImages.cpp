#include "MainImages.h"

#include "RawPicture.h"

#include <iterator>

namespace {

const char *const WindowPictures[] = {"eject_close", "eject_open",  "menu_disc",   "menu_search",
                                      "loop_single", "loop_repeat", "video_shown", "video_hidden"};
constexpr int TrayFrames = 5;

QIcon picture(const QString &name)
{
    return RawPicture::icon(QStringLiteral(":/mainwindow/pictures/") + name
                            + QStringLiteral("@%1x.argb"));
}

// The picture at index of a list, made the first time it is asked for; an index outside the
// list gives a null icon.
QIcon cached(QVector<QIcon> &list, int index, const QString &name)
{
    if (index < 0 || index >= list.size())
        return QIcon();
    if (list[index].isNull())
        list[index] = picture(name);
    return list[index];
}

} // namespace

// Only the pictures the first paint shows are made before it: the tray's animation frames and
// the other faces of the eject, loop and video pictures wait until they are shown.
MainImages::MainImages()
    : m_images(int(std::size(WindowPictures))), m_tray(TrayFrames)
{
}

QIcon MainImages::image(int index) const
{
    const QString name = index >= 0 && index < m_images.size()
                             ? QString::fromLatin1(WindowPictures[index])
                             : QString();
    return cached(m_images, index, name);
}

QIcon MainImages::trayImage(int index) const
{
    return cached(m_tray, index, QStringLiteral("tray%1").arg(index));
}

QIcon MainImages::buttonPicture(const QString &name)
{
    return picture(QStringLiteral("btn_") + name);
}
