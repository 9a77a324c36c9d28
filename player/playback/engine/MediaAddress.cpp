/*
 * Turns a "TrackNN.cda" path into a cdda address of its drive, limited to that track's chapters;
 * any other address passes through unchanged with no options.
 */
#include "MediaAddress.h"

#include <QDir>
#include <QRegularExpression>

MediaAddress MediaAddress::forPlayer(const QString &address)
{
    static const QRegularExpression cdTrack(QStringLiteral("^(.*)/Track(\\d{1,2})\\.cda$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = cdTrack.match(QDir::fromNativeSeparators(address));
    if (!match.hasMatch())
        return {address, QString()};
    QString device = match.captured(1);
    // E.g. "/Track03.cda" has an empty drive part and uses /dev/cdrom, with "start=#3,end=#4".
    if (device.isEmpty())
        device = QStringLiteral("/dev/cdrom");
    const int track = match.captured(2).toInt();
    // libmpv shows the tracks of a disc as its chapters.
    return {QStringLiteral("cdda://") + device,
            QStringLiteral("start=#%1,end=#%2").arg(track).arg(track + 1)};
}
