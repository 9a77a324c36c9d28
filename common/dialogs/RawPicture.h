#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>

// Pictures kept as their raw pixels: an 8-byte header (width and height, 32-bit little
// endian) and then width x height premultiplied ARGB pixels, 32-bit little endian, row by row.
// A window reads them without a decoder plugin or a parser, which keeps the pictures of its
// first paint off the start-up path; the build draws them from their SVG sources.
namespace RawPicture {

// The largest side read: the pictures are icons, and a damaged header must not ask for
// gigabytes.
constexpr int MaxSide = 1024;

QByteArray encode(const QImage &image);
// A null image when data is not a picture of this form (short, wrong size, too large).
QImage decode(const QByteArray &data);
// Reads a file, a resource most often; a null image when it is missing or not a picture.
QImage read(const QString &path);

// The largest number of times its size a picture is drawn at.
constexpr int MaxScale = 8;

// An icon of the drawings of one picture, found at pathPattern.arg(n) for the n times its
// size it was drawn at, each read when first needed; a null icon when there is none. It is
// shown scaled down from a drawing at least twice as large where there is one, which keeps
// small icons as sharp as drawing them at their size would, at any scale of the screen.
QIcon icon(const QString &pathPattern);

} // namespace RawPicture
