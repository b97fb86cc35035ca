/*
 * Builds the whole comparison dialog in the constructor. A CompareChart draws the comparison into
 * an image, which is shown in a label. Under it, a read-only table lists each flock's average, in
 * the chosen weight unit, for every age the comparison reports. Column 0 holds the age and column
 * c + 1 holds flock c, whose header takes that flock's chart colour.
 */
#include "TfrmFlockCompare.h"

#include "data/Tdm.h"
#include "growth/CompareChart.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmFlockCompare::TfrmFlockCompare(Tdm& dm, const WeightUnit& unit, FlockComparison comparison,
                                   QWidget* parent)
    : QDialog(parent)
{
    const auto tr = [&dm](const QString& text) { return dm.Translator1.Uebersetzen(text); };
    setObjectName(QStringLiteral("frmFlockCompare"));
    setWindowTitle(tr(QStringLiteral("Herdenvergleich")));
    auto* box = new QVBoxLayout(this);
    // The chart is drawn once into an image, and the label keeps only the pixmap made from it, so
    // this local object can end with the constructor.
    CompareChart picture(tr, unit);
    picture.draw(comparison);
    m_chart = new QLabel(this);
    m_chart->setObjectName(QStringLiteral("compareChart"));
    m_chart->setPixmap(QPixmap::fromImage(picture.image()));
    box->addWidget(m_chart);

    const QList<int> ages = comparison.ages();
    const auto& flocks = comparison.flocks;
    m_table = new QTableWidget(int(ages.size()), int(flocks.size()) + 1, this);
    m_table->setObjectName(QStringLiteral("differences"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    const QString u = tr(unit.WeightUnit);
    QStringList titles{tr(QStringLiteral("Alter"))};
    for (const auto& f : flocks)
        titles << f.flock.name + QStringLiteral(" [%1]").arg(u);
    m_table->setHorizontalHeaderLabels(titles);
    for (qsizetype c = 0; c < flocks.size(); ++c) {
        // The flock headers start at column 1 because column 0 is the age; a missing header item
        // is simply left uncoloured.
        if (auto* header = m_table->horizontalHeaderItem(int(c) + 1))
            header->setForeground(CompareChart::colour(c));
    }
    const auto weight = [&](double grams) {
        // Grams are scaled by UnitFactor before formatting, so with a factor of 0.001 an average
        // of 2500 g is formatted as 2.5.
        return Floatformatierung(grams * unit.UnitFactor, unit.WeightUnit);
    };
    for (int r = 0; r < ages.size(); ++r) {
        m_table->setItem(r, 0, new QTableWidgetItem(QString::number(ages[r])));
        for (qsizetype c = 0; c < flocks.size(); ++c) {
            // A flock not weighed at that age shows a dash rather than losing the age for all.
            const std::optional<double> avg = flocks[c].avgAt(ages[r]);
            QString text = avg ? weight(*avg) : QStringLiteral("–");
            // Flock 0 is the reference, so only later columns ask for a difference, and the
            // comparison yields none when either flock lacks that age.
            const std::optional<double> d = c > 0 ? comparison.difference(c, ages[r]) : std::nullopt;
            // Only a zero or positive difference gets a '+' put in front; the unit text follows
            // the number inside the parentheses.
            if (d)
                text +=
                    QStringLiteral(" (") + (*d >= 0 ? QStringLiteral("+") : QString()) + weight(*d) + u')';
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(r, int(c) + 1, item);
        }
    }
    m_table->resizeColumnsToContents();
    m_table->setMinimumHeight(160);
    box->addWidget(m_table);
}
