#pragma once

#include "SongTextLookup.h"

// The look-up of song texts in the network media library: the record of that exact name in
// "query", the name bound as a parameter so any text (an apostrophe too) finds its record.
SongTextRecord lookUpLibrarySongText(const QString &name);
