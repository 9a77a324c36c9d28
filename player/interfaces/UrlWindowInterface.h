#pragma once

#include <QString>

// The URL window as the main and the list window use it: one line of text asked for, an
// address to play or to add, a favourite's name and address, or a search text. TurlFrm
// implements it.
class UrlWindowInterface
{
public:
    enum class Use { Play, AddToPlayList, AddToFavourites, SearchFavourites };

    // Sets the caption, the prompts and the name field for a use.
    virtual void prepare(Use use) = 0;
    // Runs the window modally through the dialog seam; true when the user confirmed.
    virtual bool runModal() = 0;
    virtual QString address() const = 0;
    virtual void setAddress(const QString &text) = 0;
    virtual QString favouriteName() const = 0;
    virtual void setFavouriteName(const QString &text) = 0;

protected:
    ~UrlWindowInterface() = default;
};
