#pragma once

#include "IniFile.h"

#include <QList>
#include <QString>

// The entries handed to the background writer and not written yet, per settings file, so
// that a read in this process sees what it asked to write at once, as it would after a write
// that waited. Safe from any thread.
namespace IniFilePending {

// Returns the number that removes them again.
quint64 add(const QString &path, const QList<IniFile::Entry> &entries);
void remove(quint64 id);
// The value the latest pending entry of that section and key gives, if any.
bool find(const QString &path, const QString &section, const QString &key, QString *value);

} // namespace IniFilePending
