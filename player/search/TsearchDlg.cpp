/*
 * Runs the search dialog: it fills the type list from SearchTypes, restores the saved start folder
 * and type in FormCreate, and writes both back from done through FormClose. The mask comes from
 * the combo's index, and handling maps the two radio buttons to AddToList or UpdateList.
 */
#include "TsearchDlg.h"

#include "AppPaths.h"
#include "Dialogs.h"
#include "IniFile.h"
#include "SearchTypes.h"
#include "ui_TsearchDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString Section = QStringLiteral("bgImage");
const QString PathKey = QStringLiteral("SearchPath");
const QString TypeKey = QStringLiteral("SearchType");

} // namespace

TsearchDlg::TsearchDlg(QWidget *owner) : QDialog(owner), m_ui(std::make_unique<Ui::TsearchDlg>())
{
    m_ui->setupUi(this);
    setFixedSize(312, 277);
    for (int index = 0; index < SearchTypes::Count; ++index)
        m_ui->FilterComboBox1->addItem(SearchTypes::text(index));
    // Adding to the list is the default until a caller calls setHandling.
    setHandling(AddToList);
    connect(m_ui->SpeedButton1, &QPushButton::clicked, this, &TsearchDlg::SpeedButton1Click);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Called after the type list is filled, so the saved index has an item to select.
    FormCreate();
}

TsearchDlg::~TsearchDlg() = default;

QString TsearchDlg::defaultStartFolder()
{
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    // An empty location, or one that is not an existing folder, falls back to the home folder.
    if (!music.isEmpty() && QFileInfo(music).isDir())
        return music;
    return QDir::homePath();
}

void TsearchDlg::FormCreate()
{
    const IniFile settings(AppPaths::settingsFile());
    m_ui->Edit1->setText(settings.readString(Section, PathKey, defaultStartFolder()));
    const int type = settings.readInteger(Section, TypeKey, 0);
    // A saved index outside 0..20, say 25 from a hand-edited file, selects the first type, MP3.
    m_ui->FilterComboBox1->setCurrentIndex(type >= 0 && type < SearchTypes::Count ? type : 0);
}

void TsearchDlg::SpeedButton1Click()
{
    const QString folder = Dialogs::provider().chooseFolder(
        this, QStringLiteral("请选择搜索起始位置(不指定将从当前位置开始)"), QString());
    if (folder.isEmpty())
        return;
    // The root keeps its separator; other folders have none.
    QString path = QDir::cleanPath(folder);
    m_ui->Edit1->setText(path);
}

void TsearchDlg::FormClose()
{
    // On the settings writer's thread: the dialog closes at once even while another program
    // holds the file's lock. A failure is told once the write has given up, by the dialog's
    // owner, which outlives it.
    QObject *reporter = parent() ? parent() : static_cast<QObject *>(QCoreApplication::instance());
    IniFile(AppPaths::settingsFile())
        .writeInBackground({{Section, PathKey, m_ui->Edit1->text()},
                            {Section, TypeKey, QString::number(typeIndex())}},
                           reporter, [](bool written, const QString &error) {
                               // No window owns the error box, because this dialog may already be
                               // destroyed when the write gives up.
                               if (!written)
                                   Dialogs::error(nullptr, QCoreApplication::applicationName(), error);
                           });
}

void TsearchDlg::done(int result)
{
    // Writing here catches accept and reject alike, Esc and the window's close included, since all
    // of them end in done.
    FormClose();
    QDialog::done(result);
}

QString TsearchDlg::startFolder() const
{
    return m_ui->Edit1->text();
}

int TsearchDlg::typeIndex() const
{
    return m_ui->FilterComboBox1->currentIndex();
}

QString TsearchDlg::mask() const
{
    // If nothing is selected, the index is -1, and SearchTypes::mask turns that into the first
    // type's mask.
    return SearchTypes::mask(typeIndex());
}

int TsearchDlg::handling() const
{
    // Anything other than RadioItem1 being checked counts as AddToList.
    return m_ui->RadioItem1->isChecked() ? UpdateList : AddToList;
}

void TsearchDlg::setHandling(int item)
{
    (item == UpdateList ? m_ui->RadioItem1 : m_ui->RadioItem0)->setChecked(true);
}
