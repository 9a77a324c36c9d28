// ini_writer FILE SECTION PREFIX COUNT     writes PREFIX0..PREFIX<COUNT-1> = their index
// ini_writer FILE --churn                  rewrites a large value for ever, alternating two fills
#include "IniFile.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    IniFile file(args.at(1));
    if (args.at(2) == QLatin1String("--churn")) {
        for (int round = 0;; ++round) {
            const QChar fill = round % 2 ? QLatin1Char('B') : QLatin1Char('A');
            if (!file.writeString(QStringLiteral("big"), QStringLiteral("value"),
                                  QString(200000, fill)))
                return 1;
        }
    }
    if (args.size() < 5)
        return 2;
    const int count = args.at(4).toInt();
    for (int i = 0; i < count; ++i)
        if (!file.writeInteger(args.at(2), args.at(3) + QString::number(i), i))
            return 1;
    return 0;
}
