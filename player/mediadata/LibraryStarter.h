#pragma once

#include "mediadata/LibraryRecord.h"

#include <QList>

// The records a new library starts with, so that every category, region and genre shows
// something before the user imports streams of their own. Names and texts are this
// project's; the addresses are examples under the reserved example domains, where nothing
// answers: playing one fails as any unreachable stream does.
namespace LibraryStarter {

QList<LibraryRecord> records();

} // namespace LibraryStarter
