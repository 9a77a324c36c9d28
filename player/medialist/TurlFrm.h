#pragma once

#include "shell/PlayerWindows.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TurlFrm;
}

// The URL window: asks for one line of text, an address to play or to add, a favourite's
// name and address, or a search text. One instance serves all of these in turn, so every use
// first puts it into its own layout; the typed texts stay from one use to the next.
class TurlFrm : public QDialog
{
    Q_OBJECT
public:
    enum class Use { Play, AddToPlayList, AddToFavourites, SearchFavourites };

    explicit TurlFrm(QWidget *parent = nullptr);
    ~TurlFrm() override;

    void wire(const PlayerWindows &windows) { m_windows = windows; }

    // Sets the caption, the prompts and the name field for a use; what a use does not change
    // keeps its design value. The favourites search also empties the address field.
    void prepare(Use use);
    // Runs the window modally through the dialog seam; true when the user confirmed.
    bool runModal();

    QString address() const;
    void setAddress(const QString &text);
    QString favouriteName() const;
    void setFavouriteName(const QString &text);

    // Focus into the address field with its whole text selected, so a new address replaces
    // the last one with the first key stroke.
    void FormActivate();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::TurlFrm> ui;
    PlayerWindows m_windows;
    QString m_designPrompt;
    QString m_designExample;
};
