#pragma once

#include "cli/CliApp.h"

#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QTextStream>

// One run of scale-cli inside the test process: its exit status and what it printed. A test that
// includes this links korva_cli.
struct CliRun
{
    int status;
    QString out;
    QString err;
    QJsonDocument json() const { return QJsonDocument::fromJson(out.toUtf8()); }
};

inline CliRun runCliInProcess(const QStringList& arguments)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = runCli(arguments, o, e);
    o.flush();
    e.flush();
    return {status, out, err};
}
