#pragma once

#include "core/DialogService.h"

#include <QSet>
#include <QString>

// While it lives, a message that only informs (one button or none) is shown once: a refresh runs
// many steps against the same database, and one failure must not become a row of boxes. Questions
// always pass. Installs itself in front of the current dialog service and restores it at the end.
class RepeatedMessageFilter : public DialogService
{
public:
    RepeatedMessageFilter();
    ~RepeatedMessageFilter() override;
    RepeatedMessageFilter(const RepeatedMessageFilter&) = delete;
    RepeatedMessageFilter& operator=(const RepeatedMessageFilter&) = delete;

    int showMessage(const DialogRequest& request) override;
    bool askText(const DialogRequest& request, QString& text) override;
    QString askFileName(const DialogRequest& request) override;

private:
    DialogService* m_previous; // never null: there is always a service installed
    QSet<QString> m_shown;
};
