/*
 * The dialog shows the houses list model held by Tdm in a read-only grid that selects one row at a
 * time, beside a house filter and buttons to add a house or change a description. Each show brands
 * the window, reloads the list, refills the filter and retranslates. Every action works through a
 * new HousesList over the same Tdm and reports a KorvaError as an error message. Header titles are
 * set on the shared model after every reload and filter.
 */
#include "Tfrmhouseslist.h"

#include "FlockTitleBar.h"
#include "core/KorvaError.h"
#include "core/ui/WindowBranding.h"
#include "data/Tdm.h"
#include "flocks/HousesList.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

Tfrmhouseslist::Tfrmhouseslist(Tdm& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmhouseslist"));
    resize(900, 520);
    auto* layout = new QVBoxLayout(this);

    const FlockTitleBar title(this, QStringLiteral("Stallbezeichnung"), QStringLiteral("lblcaption"));
    lblcaption = title.caption;
    Image1 = title.logo;
    layout->addWidget(title.widget);

    auto* body = new QHBoxLayout;
    dbhouseslist = new QTableView(this);
    dbhouseslist->setObjectName(QStringLiteral("dbhouseslist"));
    dbhouseslist->setFont(flockPixelFont(21));
    // The grid shows the model owned by Tdm; this dialog never fills it itself, it only sets its
    // header titles.
    dbhouseslist->setModel(&m_dm.fd_houseslist);
    dbhouseslist->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbhouseslist->setSelectionMode(QAbstractItemView::SingleSelection);
    dbhouseslist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbhouseslist->horizontalHeader()->setStretchLastSection(true);
    dbhouseslist->verticalHeader()->setDefaultSectionSize(30);
    body->addWidget(dbhouseslist, 1);

    auto* side = new QVBoxLayout;
    lblstlnr = new QLabel(QStringLiteral("Stall-Nr"), this);
    lblstlnr->setObjectName(QStringLiteral("lblstlnr"));
    cbhouse = new QComboBox(this);
    cbhouse->setObjectName(QStringLiteral("cbhouse"));
    btnRefresh1 = new QToolButton(this);
    btnRefresh1->setObjectName(QStringLiteral("btnRefresh1"));
    btnRefresh1->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnRefresh1->setIconSize(QSize(28, 28));
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(cbhouse, 1);
    filterRow->addWidget(btnRefresh1);
    side->addWidget(lblstlnr);
    side->addLayout(filterRow);
    side->addStretch(1);
    const auto button = [&](QPushButton*& b, const QString& name, const QString& caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setMinimumSize(150, 34);
        b->setAutoDefault(false);
        side->addWidget(b);
    };
    button(Button1, QStringLiteral("Button1"), QStringLiteral("Hinzufügen"));
    button(btnedit, QStringLiteral("btnedit"), QStringLiteral("Bearbeiten"));
    button(btnexit, QStringLiteral("btnexit"), QStringLiteral("Abbrechen"));
    body->addLayout(side);
    layout->addLayout(body, 1);

    // activated fires only on a user's choice, not on the clear and setCurrentIndex in
    // housesfilter, so refilling the box does not filter the list.
    connect(cbhouse, &QComboBox::activated, this, [this] { cbhouseClick(); });
    connect(btnRefresh1, &QToolButton::clicked, this, [this] { btnRefresh1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(btnedit, &QPushButton::clicked, this, [this] { btneditClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
}

QString Tfrmhouseslist::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

void Tfrmhouseslist::showEvent(QShowEvent* e)
{
    FormActivate();
    QDialog::showEvent(e);
}

void Tfrmhouseslist::FormActivate()
{
    // Not a branded window: it always carries the maker's caption and logo, and leaves the scale
    // name of the branded windows alone.
    QString makersScale;
    WindowBranding(*this, LogoWindow::Letterhead, *Image1)
        .InfoDistributor(0, makersScale, m_dm.home().folder());
    // The list is loaded before the filter entries, and translate sets the titles once more at the
    // end.
    showList();
    housesfilter();
    translate();
}

void Tfrmhouseslist::showList()
{
    try {
        HousesList(m_dm).Showhouselist();
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
    setTitles();
}

void Tfrmhouseslist::housesfilter()
{
    cbhouse->clear();
    cbhouse->addItems(HousesList(m_dm).housesfilter());
    // The last entry is preselected; with no entries the index becomes -1 and the box has no
    // current item.
    cbhouse->setCurrentIndex(cbhouse->count() - 1);
}

void Tfrmhouseslist::cbhouseClick()
{
    try {
        HousesList(m_dm).filterhouseslist(cbhouse->currentText());
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
    setTitles();
}

void Tfrmhouseslist::btnRefresh1Click()
{
    housesfilter();
    try {
        HousesList(m_dm).updatehouseslist();
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
    showList();
}

void Tfrmhouseslist::btneditClick()
{
    const QModelIndex current = dbhouseslist->currentIndex();
    // With no current row the id is 0, and any id of 0 or below ends the click without a question
    // and without reloading.
    const int id =
        current.isValid() ? m_dm.fd_houseslist.value(current.row(), QStringLiteral("_id")).toInt() : 0;
    if (id <= 0)
        return;
    const int answer = m_dm.dialogs().MyMessageDlg(
        tr(QStringLiteral("Wollen Sie die Stallbeschreibung bearbeiten?")), MsgType::Warning,
        {MsgButton::Yes, MsgButton::No}, {tr(QStringLiteral("Ja")), tr(QStringLiteral("Nein"))},
        QStringLiteral("house-edit"));
    // Only Yes opens the text input; a No, or a cancelled input, still ends in showList reloading
    // the grid.
    if (answer == mrYes) {
        QString text;
        if (m_dm.dialogs().InputTextDlg(tr(QStringLiteral("Beschreibung aendern")),
                                        tr(QStringLiteral("Geben sie eine Stallbezeichnung ein")), text,
                                        QStringLiteral("house-description"))) {
            try {
                const NameFault fault =
                    HousesList(m_dm).setDescription(id, text.isNull() ? QStringLiteral("") : text);
                // A refused name is explained by the translated text of its fault.
                if (fault != NameFault::None)
                    m_dm.dialogs().ShowMessage(
                        nameFaultText(fault, [this](const QString& t) { return tr(t); }));
            } catch (const KorvaError& e) {
                m_dm.dialogs().ShowError(e.message());
            }
        }
    }
    showList();
}

void Tfrmhouseslist::Button1Click()
{
    const MessageDialogs& dialogs = m_dm.dialogs();
    const QString caption = tr(QStringLiteral("Stall hinzufügen"));
    QString typed;
    if (!dialogs.InputTextDlg(caption, tr(QStringLiteral("Geben Sie die Stall-Nr ein")), typed,
                              QStringLiteral("house-add-number")))
        return;
    // An empty result means the text is no house number; the message names the accepted range, 1
    // to the quint32 maximum 4294967295.
    const std::optional<quint32> number = typedHouseNumber(typed);
    if (!number) {
        dialogs.ShowMessage(
            tr(QStringLiteral("Die Stall-Nr muss eine ganze Zahl von 1 bis 4294967295 sein")));
        return;
    }
    // The text is built once because it is shown both when the house is already listed and when
    // addHouse reports nothing added.
    const QString exists = tr(QStringLiteral("Den Stall %1 gibt es schon")).arg(*number);
    try {
        HousesList houses(m_dm);
        // Said before the description is typed in vain.
        if (houses.listed(*number)) {
            dialogs.ShowMessage(exists);
            return;
        }
        QString description;
        if (!dialogs.InputTextDlg(caption, tr(QStringLiteral("Geben sie eine Stallbezeichnung ein")),
                                  description, QStringLiteral("house-add-description")))
            return;
        // addHouse can still refuse: a name fault is shown with its text, and a result with no
        // fault that added nothing counts as an existing house.
        const HousesList::Addition addition = houses.addHouse(*number, description);
        if (addition.fault != NameFault::None)
            dialogs.ShowMessage(nameFaultText(addition.fault, [this](const QString& t) { return tr(t); }));
        else if (!addition.added)
            dialogs.ShowMessage(exists);
    } catch (const KorvaError& e) {
        dialogs.ShowError(e.message());
    }
    // Only outcomes that reach here, errors included, reload the filter and list; the early
    // returns for cancel, a bad number and an existing house skip it.
    housesfilter();
    showList();
}

void Tfrmhouseslist::setTitles()
{
    const QStringList titles{QStringLiteral("ID"), QStringLiteral("Stall-Nr"), QStringLiteral("Seriennummer"),
                             QStringLiteral("Farmbeschreibung")};
    // The loop stops at the shorter of the four titles and the model's columns, so a narrower
    // model gets fewer titles and a wider one keeps its own headers past the fourth.
    for (int i = 0; i < titles.size() && i < m_dm.fd_houseslist.columnCount(); ++i)
        m_dm.fd_houseslist.setHeaderData(i, Qt::Horizontal, tr(titles[i]));
    // Columns are resized after retitling because a translated title can be wider than the data
    // below it.
    dbhouseslist->resizeColumnsToContents();
}

void Tfrmhouseslist::translate()
{
    lblstlnr->setText(tr(QStringLiteral("Stall-Nr")));
    btnedit->setText(tr(QStringLiteral("Bearbeiten")));
    btnexit->setText(tr(QStringLiteral("Abbrechen")));
    Button1->setText(tr(QStringLiteral("Hinzufügen")));
    lblcaption->setText(tr(QStringLiteral("Stallbezeichnung")));
    setTitles();
}
