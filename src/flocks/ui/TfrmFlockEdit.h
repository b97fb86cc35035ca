#pragma once

#include "flocks/FlockDays.h"

#include <QDialog>
#include <memory>

class QLabel;
class Tdm;
struct FlockFields;

// "Bearbeiten" of the flock window: the master data and dates of one stored flock, any flock of
// any house. Saving checks them as a check-in does and computes the flock's days again; the
// dialog closes only once they are stored.
class TfrmFlockEdit : public QDialog
{
public:
    TfrmFlockEdit(Tdm& dm, const FlockRow& flock, QWidget* parent = nullptr);
    ~TfrmFlockEdit() override;

    void btn_SpeichernClick();

private:
    QString tr(const QString& text) const;

    Tdm& m_dm;
    FlockRow m_flock;
    std::unique_ptr<FlockFields> m_fields;
};
