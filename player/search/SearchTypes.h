#pragma once

#include <QString>

// The file types the search dialog offers, in the order of its list, with the mask searched.
struct SearchType
{
    const char *text; // UTF-8, as shown
    const char *mask;
};

namespace SearchTypes {

constexpr int Count = 21;
const SearchType &at(int index);
QString text(int index);
// The mask of a type; an index out of range gives the first type's.
QString mask(int index);

} // namespace SearchTypes
