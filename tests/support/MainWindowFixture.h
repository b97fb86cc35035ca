#pragma once

#include "DialogResponder.h"
#include "TempProgramHome.h"
#include "app/ui/TfrmMain.h"
#include "data/Tdm.h"
#include "stats/SelectionState.h"

#include <QTableView>
#include <QTableWidget>
#include <QtTest>

// The main window on a program home, shown and settled (the statistics of the selected series
// filled, or the panel hidden when there is none), with every question answered by the responder.
// Link the test with korva_app_ui.
struct MainWindowFixture
{
    explicit MainWindowFixture(const TempProgramHome& home) : dm(home.home()), window(dm, state)
    {
        window.show();
        QTRY_VERIFY(window.findChild<QTableWidget*>("statistikgrid1")->item(0, 0)->text().size() > 0 ||
                    !window.findChild<QWidget*>("Pnlstat")->isVisible());
    }
    template <typename T> T* child(const char* name) { return window.findChild<T*>(name); }
    // A cell of the statistics grid.
    QString stat(int column, int row)
    {
        return child<QTableWidget>("statistikgrid1")->item(row, column)->text();
    }
    int seriesRows() { return child<QTableView>("dbtestseries")->model()->rowCount(); }

    DialogResponder dialogs;
    Tdm dm;
    SelectionState state;
    TfrmMain window;
};
