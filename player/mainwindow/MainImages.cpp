#include "MainImages.h"

namespace {

// Icons from SVG render lazily at the size asked for, so building the lists costs nothing
// at start and every picture stays sharp on a high-density screen.
QIcon svg(const QString &name)
{
    return QIcon(QStringLiteral(":/mainwindow/") + name + QStringLiteral(".svg"));
}

} // namespace

MainImages::MainImages()
{
    for (const char *name : {"eject_close", "eject_open", "menu_disc", "menu_search", "loop_single",
                             "loop_repeat", "video_shown", "video_hidden"})
        m_images.append(svg(QString::fromLatin1(name)));
    for (int frame = 0; frame < 5; ++frame)
        m_tray.append(svg(QStringLiteral("tray%1").arg(frame)));
}

QIcon MainImages::buttonPicture(const QString &name)
{
    return svg(QStringLiteral("btn_") + name);
}
