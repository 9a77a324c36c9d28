// A bare Qt Widgets window showing one label: what any Qt program pays from exec to its first
// window. The start-up benchmark runs it beside the player, interleaved, so both see the same
// machine load, fonts and X server; the player's cost is the difference.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Velmaris 多功能媒体播放器"));
    // The name the benchmark waits for when the window is mapped.
    label.setWindowTitle(QStringLiteral("BareQtWindow"));
    label.resize(270, 103);
    label.show();
    return QApplication::exec();
}
