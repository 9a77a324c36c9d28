#include "SkinEngine.h"

#include "Dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QWidget>

namespace {

// The bundle is opened under a root of its own first, so a damaged file is refused before the
// skin in force is given up.
const QString CheckRoot = QStringLiteral("/velmaris-skin-check");

// What the engine put on a window, and the window's own sheet it joined the skin to.
constexpr const char *AppliedSheetProperty = "velmarisSkinSheet";
constexpr const char *OwnSheetProperty = "velmarisOwnSheet";

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool skinnableWindow(const QWidget *widget)
{
    if (!widget->isWindow() || widget->parentWidget())
        return false;
    const Qt::WindowType type = widget->windowType();
    // Tooltips keep the application's tooltip look; the desktop is no window of ours.
    return type != Qt::ToolTip && type != Qt::Desktop;
}

} // namespace

SkinEngine::SkinEngine(QObject *parent) : QObject(parent) {}

SkinEngine::~SkinEngine()
{
    setActive(false);
    if (!m_file.isEmpty())
        QResource::unregisterResource(m_file, QLatin1String(ResourceRoot));
}

bool SkinEngine::loadSkinFile(const QString &path, QString *error)
{
    const QString shown = QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("找不到皮肤文件 %1。").arg(path);
        return false;
    }
    if (!QResource::registerResource(path, CheckRoot)) {
        *error = QStringLiteral("%1 不是有效的皮肤文件(文件已损坏或格式不对),界面保持不变。")
                     .arg(shown);
        return false;
    }
    const QString sheet = readText(QLatin1Char(':') + CheckRoot + QStringLiteral("/skin.qss"));
    const QString about = readText(QLatin1Char(':') + CheckRoot + QStringLiteral("/skin.txt"));
    QResource::unregisterResource(path, CheckRoot);
    if (sheet.trimmed().isEmpty()) {
        *error = QStringLiteral("皮肤文件 %1 中没有样式表(skin.qss),界面保持不变。").arg(shown);
        return false;
    }

    const QString root = QLatin1String(ResourceRoot);
    if (!m_file.isEmpty())
        QResource::unregisterResource(m_file, root);
    if (!QResource::registerResource(path, root)) {
        // The file changed between the check and now; the old skin is gone, so say so.
        m_file.clear();
        m_sheet.clear();
        *error = QStringLiteral("皮肤文件 %1 无法载入。").arg(shown);
        if (m_active)
            removeFromAll();
        return false;
    }
    m_file = path;
    m_sheet = sheet;
    m_name.clear();
    m_author.clear();
    for (const QString &line : about.split(QLatin1Char('\n'))) {
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("name"))
            m_name = value;
        else if (key == QLatin1String("author"))
            m_author = value;
    }
    if (m_active)
        applyToAll();
    return true;
}

bool SkinEngine::loadSkinFileOrReport(QWidget *parent, const QString &path)
{
    QString error;
    if (loadSkinFile(path, &error))
        return true;
    Dialogs::error(parent, QStringLiteral("Velmaris"), error);
    return false;
}

void SkinEngine::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active) {
        // Windows made later are skinned when they are first polished, before their layout
        // is computed and before they show.
        qApp->installEventFilter(this);
        applyToAll();
    } else {
        qApp->removeEventFilter(this);
        removeFromAll();
    }
}

bool SkinEngine::SkinData1FormSkin(const QWidget *window)
{
    if (qstrcmp(window->metaObject()->className(), "TsongtxtFrm") == 0)
        return false;
    return !window->property(KeepSystemLookProperty).toBool();
}

bool SkinEngine::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (skinnableWindow(widget))
            applyTo(widget);
    }
    return QObject::eventFilter(watched, event);
}

void SkinEngine::applyToAll()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (skinnableWindow(widget))
            applyTo(widget);
    }
}

void SkinEngine::applyTo(QWidget *window)
{
    if (m_sheet.isEmpty() || !SkinData1FormSkin(window))
        return;
    const QVariant applied = window->property(AppliedSheetProperty);
    QString own = window->styleSheet();
    if (applied.isValid()) {
        // Already skinned: keep the window's own part, unless the window has set a sheet of
        // its own since, which then is its own part.
        if (own == applied.toString())
            own = window->property(OwnSheetProperty).toString();
    }
    const QString combined = own.isEmpty() ? m_sheet : own + QLatin1Char('\n') + m_sheet;
    if (applied.isValid() && window->styleSheet() == combined)
        return;
    window->setProperty(OwnSheetProperty, own);
    window->setProperty(AppliedSheetProperty, combined);
    window->setStyleSheet(combined);
}

void SkinEngine::removeFromAll()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        removeFrom(widget);
}

void SkinEngine::removeFrom(QWidget *window)
{
    const QVariant applied = window->property(AppliedSheetProperty);
    if (!applied.isValid())
        return;
    if (window->styleSheet() == applied.toString())
        window->setStyleSheet(window->property(OwnSheetProperty).toString());
    window->setProperty(AppliedSheetProperty, QVariant());
    window->setProperty(OwnSheetProperty, QVariant());
}
