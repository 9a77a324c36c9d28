/*
 * Moves a record between the window's fields and back, and fits the labels and layout to the
 * view's category. setCategory and setRecord fill the window, and record() reads the fields back
 * over the record first shown. accept() passes both records to the poster instead of closing, and
 * posted() then closes, reloads or reports according to the result. editCurrentRecord reads the
 * query's current record and runs the window with a poster that posts to that query.
 */
#include "TNetMFrm.h"

#include "Dialogs.h"
#include "mediadata/LibraryCategories.h"
#include "mediadata/LibraryModel.h"
#include "ui_TNetMFrm.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QRadioButton>

namespace {
// Pixels added to the window's height for films; the widgets below shift by the same amount.
const int FilmExtraHeight = 50;

// Only direct children are returned, in findChildren order, which the category group's position
// mapping relies on.
QList<QRadioButton *> items(QGroupBox *group)
{
    return group->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly);
}

// The item whose text (the stored value of the genre group) or position (the category
// group stores "1" to "5") matches; nullptr for none.
QRadioButton *itemForText(QGroupBox *group, const QString &text)
{
    for (QRadioButton *item : items(group))
        if (item->text() == text)
            return item;
    return nullptr;
}

QRadioButton *checkedItem(QGroupBox *group)
{
    for (QRadioButton *item : items(group))
        if (item->isChecked())
            return item;
    return nullptr;
}

// A radio group that shows no choice when the record holds none of its values.
void checkOnly(QGroupBox *group, QRadioButton *wanted)
{
    // Auto-exclusion is lifted for each button because a checked exclusive button cannot be
    // unchecked; this lets the group end with none checked.
    for (QRadioButton *item : items(group)) {
        item->setAutoExclusive(false);
        item->setChecked(item == wanted);
        item->setAutoExclusive(true);
    }
}
} // namespace

TNetMFrm::TNetMFrm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TNetMFrm>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("NetMFrm"));
    // The size from the form is fixed; setCategory changes it only by the film shift.
    setFixedSize(size());
    ui->DBRadioGroup1->hide();
    ui->DBRadioGroup2->hide();
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TNetMFrm::accept);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Tab moves on from the lyrics box like from any other field; Ctrl+Tab types a tab.
    ui->DBMemo1->installEventFilter(this);
}

TNetMFrm::~TNetMFrm() = default;

bool TNetMFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->DBMemo1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only Ctrl+Tab (the keypad flag aside) is taken and swallowed; every other key goes on to
        // the default handling.
        if (key->key() == Qt::Key_Tab &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            ui->DBMemo1->insertPlainText(QStringLiteral("\t"));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TNetMFrm::setCategory(int listMode)
{
    struct Texts
    {
        const char *description;
        const char *content;
    };
    Texts texts;
    switch (LibraryCategories::categoryOf(listMode)) {
    case 20:
        texts = {"*播出时间:", "电视台简介:"};
        break;
    case 21:
        texts = {"＊播出时间:", "电台简介:"};
        break;
    case 22:
        texts = {"＊歌手或著作人:", "歌词:"};
        break;
    case 23:
        texts = {"＊电影题材:", "电影简介:"};
        break;
    case 24:
        texts = {"＊休闲游戏题材:", "休闲游戏简介:"};
        break;
    default:
        return false;
    }
    ui->Label4->setText(QString::fromUtf8(texts.description));
    ui->Label5->setText(QString::fromUtf8(texts.content));
    const bool film = LibraryCategories::categoryOf(listMode) == 23;
    // The shift applies only on a change between film and non-film, so repeated calls keep the
    // size. Going to films adds 50 pixels and moves the label, memo and buttons down 50; leaving
    // films undoes it.
    if (film != m_film) {
        const int shift = film ? FilmExtraHeight : -FilmExtraHeight;
        setFixedSize(width(), height() + shift);
        for (QWidget *moved : {static_cast<QWidget *>(ui->Label5),
                               static_cast<QWidget *>(ui->DBMemo1),
                               static_cast<QWidget *>(ui->BitBtn1),
                               static_cast<QWidget *>(ui->BitBtn2)})
            moved->move(moved->x(), moved->y() + shift);
        m_film = film;
    }
    ui->DBRadioGroup2->setVisible(film);
    ui->DBEdit4->setVisible(!film);
    if (film)
        ui->DBRadioGroup2->raise();
    return true;
}

void TNetMFrm::setRecord(const LibraryRecord &record)
{
    m_record = record;
    ui->DBEdit1->setText(record.name);
    ui->DBEdit2->setText(record.address);
    ui->DBEdit3->setText(record.country);
    ui->DBEdit4->setText(record.description);
    ui->DBMemo1->setPlainText(record.content);
    // A genre is checked only when the description equals a button's text exactly; otherwise none
    // is.
    checkOnly(ui->DBRadioGroup2, itemForText(ui->DBRadioGroup2, record.description));
    const QList<QRadioButton *> categories = items(ui->DBRadioGroup1);
    const int type = record.type.toInt();
    // "3" picks the third button, while "03" (toInt gives 3, but number(3) is "3"), "", "0" or a
    // number above the button count picks none.
    QRadioButton *category =
        type >= 1 && type <= categories.size() && record.type == QString::number(type)
            ? categories.at(type - 1)
            : nullptr;
    checkOnly(ui->DBRadioGroup1, category);
    // A record of no known category keeps the window's own caption.
    setWindowTitle(category ? QStringLiteral("设置") + category->text()
                            : QStringLiteral("设置网络媒体"));
}

LibraryRecord TNetMFrm::record() const
{
    // Starts from the shown record, so fields the window has no control for stay as they were.
    LibraryRecord edited = m_record;
    edited.name = ui->DBEdit1->text();
    edited.address = ui->DBEdit2->text();
    edited.country = ui->DBEdit3->text();
    edited.content = ui->DBMemo1->toPlainText();
    if (m_film) {
        // The genre group writes "说明"; with no genre chosen the text stays as it was.
        if (const QRadioButton *genre = checkedItem(ui->DBRadioGroup2))
            edited.description = genre->text();
    } else {
        edited.description = ui->DBEdit4->text();
    }
    return edited;
}

void TNetMFrm::accept()
{
    if (!m_poster) {
        QDialog::accept();
        return;
    }
    // A second OK while a write is under way is ignored, and the OK button stays off until
    // posted().
    if (m_posting)
        return;
    m_posting = true;
    ui->BitBtn1->setEnabled(false);
    // The write may end after the window is gone; the guarded pointer then drops the result.
    QPointer<TNetMFrm> window(this);
    m_poster(m_record, record(), [window](const LibraryModel::Edit &result) {
        if (window)
            window->posted(result);
    });
}

void TNetMFrm::posted(const LibraryModel::Edit &result)
{
    m_posting = false;
    ui->BitBtn1->setEnabled(true);
    const QString caption = QCoreApplication::applicationName();
    if (result.ok) {
        QDialog::accept();
    } else if (result.conflict) {
        Dialogs::information(this, caption, QStringLiteral("该记录已被修改或删除"));
        // A deleted record closes the window. Otherwise the fields are refilled with the record as
        // it is now, which also becomes the new base for record().
        if (result.gone)
            reject();
        else
            setRecord(result.current);
    } else if (!result.alreadyReported) {
        Dialogs::error(this, caption, result.error);
    }
}

void TNetMFrm::editCurrentRecord(QWidget *owner, LibraryModel &query, int listMode)
{
    const QString caption = QCoreApplication::applicationName();
    // A code outside the library gets a notice naming the code, and nothing is read.
    if (!LibraryCategories::isLibraryCode(listMode)) {
        Dialogs::information(owner, caption, QString::number(listMode) + QStringLiteral("无法定位到数据库！"));
        return;
    }
    if (query.currentRow() < 0) {
        // Nothing to put into editing: the data source refuses, as for any other record.
        Dialogs::error(owner, caption, QStringLiteral("没有可编辑的记录。"));
        return;
    }
    query.readCurrent(&query, [owner, &query, listMode, caption](const LibraryReply &reply) {
        if (!reply.ok) {
            if (!reply.alreadyReported)
                Dialogs::error(owner, caption, reply.error);
            return;
        }
        // A read that succeeds with no record means the current one is gone.
        if (reply.records.isEmpty()) {
            Dialogs::information(owner, caption, QStringLiteral("该记录已被修改或删除"));
            return;
        }
        // The window is a local of this callback and is destroyed when the callback ends.
        TNetMFrm window(owner);
        window.setCategory(listMode);
        window.setRecord(reply.records.first());
        window.setPoster([&query, &window](const LibraryRecord &shown, const LibraryRecord &changed,
                                           LibraryModel::EditDone done) {
            // The window is the context of the post, and done is moved on to it.
            query.postCurrent(shown, changed, &window, std::move(done));
        });
        Dialogs::provider().execDialog(&window);
    });
}
