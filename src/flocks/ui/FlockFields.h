#pragma once

#include "flocks/FlockStore.h"

#include <functional>

class QCheckBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

// The master data fields of a flock as the check-in and edit dialogs show them: name, origin, kind
// of animal, hatch date, check-in date, birds placed and the check-out box with its date.
struct FlockFields
{
    QGridLayout* layout;
    QLabel* lbl_name;
    QLabel* lbl_herkunft;
    QLabel* lbl_rasse;
    QLabel* lbl_schlupf;
    QLabel* lbl_checkin;
    QLabel* lbl_placed;
    QLineEdit* e_name;
    QLineEdit* e_herrkunft;
    QLineEdit* e_rasse;
    QDateEdit* dtpschlupf;
    QDateEdit* dtpStart;
    QSpinBox* e_placed; // birds placed; its lowest value, shown as "–", stands for not known
    QCheckBox* checkoutaktiv;
    QDateEdit* dtpend; // shown while the box is ticked

    explicit FlockFields(QWidget* parent);

    FlockMasterData data() const;
    // Shows a stored flock: its texts and dates, the box ticked when it has left.
    void show(const FlockMasterData& data);
    void setCheckoutVisible(bool visible);
    void translate(const std::function<QString(const QString&)>& tr);
};
