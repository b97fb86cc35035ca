#pragma once

#include <QStringList>
#include <QTextStream>

// scale-cli upload (--cloud | --server) and register-device: the upload menu's work without
// questions. True when `arguments` name one of these commands.
bool isUploadCommand(const QStringList& arguments);
// Exit status 0 when everything was accepted, 1 on any failure, 2 for bad usage.
int runUploadCli(const QStringList& arguments, QTextStream& out, QTextStream& err);
