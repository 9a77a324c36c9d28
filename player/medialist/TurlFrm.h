#pragma once

#include "interfaces/UrlWindowInterface.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TurlFrm;
}

// The URL window: asks for one line of text, an address to play or to add, a favourite's
// name and address, or a search text. One instance serves all of these in turn, so every use
// first puts it into its own layout; the typed texts stay from one use to the next.
class TurlFrm : public QDialog, public UrlWindowInterface
{
    Q_OBJECT
public:
    explicit TurlFrm(QWidget *parent = nullptr);
    ~TurlFrm() override;

    // Sets the caption, the prompts and the name field for a use; what a use does not change
    // keeps its design value. The favourites search also empties the address field.
    void prepare(Use use) override;
    // Runs the window modally through the dialog seam; true when the user confirmed.
    bool runModal() override;

    QString address() const override;
    void setAddress(const QString &text) override;
    QString favouriteName() const override;
    void setFavouriteName(const QString &text) override;

    // Focus into the address field with its whole text selected, so a new address replaces
    // the last one with the first key stroke.
    void FormActivate();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::TurlFrm> ui;
    QString m_designPrompt;
    QString m_designExample;
};
