#include "SkinEngine.h"

#include "Dialogs.h"
#include "SkinBundle.h"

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
    if (!m_bundle.isEmpty())
        QResource::unregisterResource(bundleData(m_bundle), QLatin1String(ResourceRoot));
}

const uchar *SkinEngine::bundleData(const QByteArray &bundle)
{
    return reinterpret_cast<const uchar *>(bundle.constData());
}

bool SkinEngine::loadSkinFile(const QString &path, QString *error)
{
    const QString shown = QFileInfo(path).fileName();
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("找不到皮肤文件 %1。").arg(path);
        return false;
    }
    // The player keeps its own copy: a mapped file that another program empties or shortens
    // while it is in use would end the player at the next read of a picture.
    const QByteArray bundle = file.read(SkinBundle::MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("无法读取皮肤文件 %1:%2").arg(shown, file.errorString());
        return false;
    }
    QString problem = SkinBundle::checkStructure(bundle);
    if (!problem.isEmpty()) {
        *error = SkinBundle::refusal(shown, problem);
        return false;
    }
    if (!QResource::registerResource(bundleData(bundle), CheckRoot)) {
        *error = SkinBundle::refusal(shown, QStringLiteral("不是有效的皮肤包"));
        return false;
    }
    const QString sheet = readText(QLatin1Char(':') + CheckRoot + QStringLiteral("/skin.qss"));
    const QString about = readText(QLatin1Char(':') + CheckRoot + QStringLiteral("/skin.txt"));
    QResource::unregisterResource(bundleData(bundle), CheckRoot);
    if (sheet.trimmed().isEmpty()) {
        *error = QStringLiteral("皮肤文件 %1 中没有样式表(skin.qss),界面保持不变。").arg(shown);
        return false;
    }
    problem = SkinBundle::checkStyleSheet(sheet);
    if (!problem.isEmpty()) {
        *error = SkinBundle::refusal(shown, problem);
        return false;
    }

    const QString root = QLatin1String(ResourceRoot);
    if (!m_bundle.isEmpty())
        QResource::unregisterResource(bundleData(m_bundle), root);
    m_bundle = bundle;
    QResource::registerResource(bundleData(m_bundle), root); // accepted under CheckRoot above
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
