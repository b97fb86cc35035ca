/*
 * Shows one flock's growth days in a read-only table with eight columns and one row for each
 * GrowthDay, in the order of m_growth.days, and exports the same days to CSV on request. The
 * constructor keeps its own copies of the growth data and the unit, because exportCsv runs later
 * from the button and still needs them. Weights are scaled to the unit before formatting. Values
 * that are absent, or that mean nothing on a day without a weighing, are left as empty cells.
 */
#include "TfrmFlockDays.h"

#include "core/DialogService.h"
#include "core/KorvaError.h"
#include "data/Tdm.h"
#include "growth/FlockDaysCsv.h"

#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmFlockDays::TfrmFlockDays(Tdm& dm, const WeightUnit& unit, FlockGrowth growth, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_unit(unit), m_growth(std::move(growth))
{
    const auto tr = [&dm](const QString& text) { return dm.Translator1.Uebersetzen(text); };
    setObjectName(QStringLiteral("frmFlockDays"));
    setWindowTitle(tr(QStringLiteral("Tage als Tabelle")) + QStringLiteral(" - ") + m_growth.flock.name);
    resize(980, 520);
    auto* box = new QVBoxLayout(this);
    // The eight columns match the eight header labels and the eight cells built for each row
    // below, so a column added or removed must change all three.
    m_table = new QTableWidget(int(m_growth.days.size()), 8, this);
    m_table->setObjectName(QStringLiteral("days"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    const QString u = tr(unit.WeightUnit);
    m_table->setHorizontalHeaderLabels(
        {tr(QStringLiteral("Datum")), tr(QStringLiteral("Alter")),
         tr(QStringLiteral("Durchschnitt")) + QStringLiteral(" [%1]").arg(u),
         tr(QStringLiteral("Zunahme")) + QStringLiteral(" [%1/").arg(u) + tr(QStringLiteral("Tag")) + u']',
         tr(QStringLiteral("Variationskoeffizient")) + QStringLiteral(" [%]"),
         tr(QStringLiteral("Uniformität")) + QStringLiteral(" ±%1 % [%]").arg(m_growth.band),
         tr(QStringLiteral("Ziel")) + QStringLiteral(" [%1]").arg(u),
         QStringLiteral("% ") + tr(QStringLiteral("vom Ziel"))});
    const auto weight = [&](std::optional<double> grams) {
        return grams ? Floatformatierung(*grams * unit.UnitFactor, unit.WeightUnit) : QString();
    };
    for (int r = 0; r < m_growth.days.size(); ++r) {
        const GrowthDay& d = m_growth.days[r];
        // A day with a count of 0 had no weighing, so its average, CV and uniformity stay empty.
        // Age, gain, target and per cent are shown only when their optionals are set.
        const bool weighed = d.day.count > 0;
        const QStringList cells{QLocale().toString(d.day.date, QLocale::ShortFormat),
                                d.age ? QString::number(*d.age) : QString(),
                                weighed ? weight(d.day.avg) : QString(),
                                weight(d.gain),
                                weighed ? fixedText(d.day.cv, 2) : QString(),
                                weighed ? fixedText(d.uniformity, 2) : QString(),
                                weight(d.target),
                                d.percent ? fixedText(*d.percent, 1) : QString()};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Column 0, the date, keeps the default alignment; every numeric column is
            // right-aligned.
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(r, c, item);
        }
    }
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();
    // Stretching is set after the columns are sized to their contents, so only the last column
    // takes the spare width.
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The newest day is the one a farmer looks for first.
    m_table->scrollToBottom();
    box->addWidget(m_table);
    m_export = new QPushButton(tr(QStringLiteral("CSV exportieren")), this);
    m_export->setObjectName(QStringLiteral("exportCsv"));
    box->addWidget(m_export, 0, Qt::AlignRight);
    connect(m_export, &QPushButton::clicked, this, [this] { exportCsv(); });
}

void TfrmFlockDays::exportCsv()
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::SaveFile;
    request.title = m_dm.Translator1.Uebersetzen(QStringLiteral("CSV exportieren"));
    request.inputText = m_growth.flock.name + QStringLiteral(".csv");
    request.filter = QStringLiteral("CSV (*.csv)");
    request.id = QStringLiteral("flock-days-csv");
    // An empty path ends the export without writing anything.
    const QString path = DialogService::instance().askFileName(request);
    if (path.isEmpty())
        return;
    try {
        FlockDaysCsv::writeFile(path, m_growth.days, QLocale(), m_unit);
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
}
