/*
 * Edits one flock's reference-curve settings, which are kept through FlockTargets. The constructor
 * reads the flock's stored target, or a default FlockTarget when none exists, fills the curve list
 * and sets the controls from it. curveChanged keeps the column choice in line with whether the
 * selected curve has a second weight column, a flag cached on each combo entry. importCurve adds a
 * curve to the CurveStore and refills the list with the new curve selected. store writes the
 * controls' current state and is not called by the dialog itself.
 */
#include "TfrmZielkurve.h"

#include "core/DialogService.h"
#include "core/KorvaError.h"
#include "core/TypedName.h"
#include "data/Tdm.h"
#include "growth/CurveCsv.h"
#include "growth/CurveStore.h"
#include "growth/FlockTargets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace {
// The flag for a second weight column sits in its own role because Qt::UserRole already holds the
// curve id that currentData() returns.
constexpr int SecondColumnRole = Qt::UserRole + 1;
} // namespace

TfrmZielkurve::TfrmZielkurve(Tdm& dm, const FlockRow& flock, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_flock(flock)
{
    setObjectName(QStringLiteral("frmZielkurve"));
    setWindowTitle(tr("Zielkurve") + QStringLiteral(" - ") + flock.name);
    auto* form = new QFormLayout(this);
    m_curve = new QComboBox(this);
    m_curve->setObjectName(QStringLiteral("curve"));
    m_column = new QComboBox(this);
    m_column->setObjectName(QStringLiteral("column"));
    m_column->addItems({QStringLiteral("1"), QStringLiteral("2"), tr("gemischt")});
    m_age = new QSpinBox(this);
    m_age->setObjectName(QStringLiteral("targetAge"));
    m_age->setRange(1, 3650);
    m_ageAxis = new QCheckBox(tr("Zeitachse in Lebenstagen"), this);
    m_ageAxis->setObjectName(QStringLiteral("ageAxis"));
    m_import = new QPushButton(tr("Kurve importieren"), this);
    m_import->setObjectName(QStringLiteral("importCurve"));

    const FlockTarget current = FlockTargets::get(dm.con(), flock.id).value_or(FlockTarget{});
    fillCurves(current.curveId);
    // Columns are stored 1-based: "1" is 1, "2" is 2 and "gemischt" is 3, matching the
    // currentIndex() + 1 written by store.
    m_column->setCurrentIndex(current.weightColumn - 1);
    m_age->setValue(current.targetAge);
    m_ageAxis->setChecked(current.ageAxis);
    // Called by hand because the curve signal is connected only later. A stored column 2 on a
    // curve with one column is therefore reset to 1 here, and the column choice is disabled.
    curveChanged();

    form->addRow(tr("Zielkurve"), m_curve);
    form->addRow(tr("Spalte"), m_column);
    form->addRow(tr("Prognose für Tag"), m_age);
    form->addRow(QString(), m_ageAxis);
    form->addRow(QString(), m_import);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Abbrechen"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_curve, &QComboBox::currentIndexChanged, this, [this] { curveChanged(); });
    connect(m_import, &QPushButton::clicked, this, [this] { importCurve(); });
}

QString TfrmZielkurve::tr(const char* text) const
{
    return m_dm.Translator1.Uebersetzen(QString::fromUtf8(text));
}

void TfrmZielkurve::fillCurves(int selectId)
{
    m_curve->clear();
    m_curve->addItem(tr("Keine"), 0);
    CurveStore store(m_dm.con());
    for (const GrowthCurve& c : store.curves()) {
        m_curve->addItem(c.name, c.id);
        const auto full = store.load(c.id);
        // Each curve is loaded in full only to learn whether it has a second column; a curve that
        // does not load counts as having one column.
        m_curve->setItemData(m_curve->count() - 1, full && full->hasSecondColumn(), SecondColumnRole);
    }
    // findData gives -1 when selectId is not in the list, for example id 0 or a curve that no
    // longer exists, and std::max turns that into entry 0, "Keine".
    m_curve->setCurrentIndex(std::max(0, m_curve->findData(selectId)));
}

void TfrmZielkurve::curveChanged()
{
    // Only a curve with a second weight column offers the choice of column.
    const bool two = m_curve->currentData(SecondColumnRole).toBool();
    if (!two)
        m_column->setCurrentIndex(0);
    m_column->setEnabled(two);
}

void TfrmZielkurve::importCurve()
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::OpenFile;
    request.title = tr("Kurve importieren");
    request.filter = QStringLiteral("CSV (*.csv *.txt)");
    request.id = QStringLiteral("curve-import");
    const QString path = DialogService::instance().askFileName(request);
    if (path.isEmpty())
        return;
    QString name = QFileInfo(path).completeBaseName();
    // The name is prefilled with the file name up to its last dot, so "ross.v2.csv" offers
    // "ross.v2". A declined box ends the import with nothing saved.
    if (!m_dm.dialogs().InputTextDlg(tr("Kurve importieren"), tr("Name der Kurve"), name,
                                     QStringLiteral("curve-name")))
        return;
    // The untrimmed name is checked for control characters first; a name of only blanks is refused
    // by the next check.
    if (nameFault(name) == NameFault::ControlCharacter) {
        m_dm.dialogs().ShowError(nameFaultText(NameFault::ControlCharacter, [this](const QString& text) {
            return m_dm.Translator1.Uebersetzen(text);
        }));
        return;
    }
    if (name.trimmed().isEmpty()) {
        m_dm.dialogs().ShowError(tr("Die Kurve braucht einen Namen"));
        return;
    }
    try {
        GrowthCurve curve;
        curve.name = name.trimmed();
        curve.note = QFileInfo(path).fileName();
        curve.points = CurveCsv::readFile(path);
        // save returns the new curve's id, and refilling with it selects the imported curve. A
        // file that cannot be read throws before save, so the store stays unchanged.
        fillCurves(CurveStore(m_dm.con()).save(curve));
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
}

void TfrmZielkurve::store()
{
    // currentData() reads Qt::UserRole, the curve id, and id 0 is the "Keine" entry, which removes
    // the flock's target.
    const int curveId = m_curve->currentData().toInt();
    if (curveId == 0)
        FlockTargets::clear(m_dm.con(), m_flock.id);
    else
        FlockTargets::set(m_dm.con(), m_flock.id,
                          {curveId, m_age->value(), m_ageAxis->isChecked(), m_column->currentIndex() + 1});
}
