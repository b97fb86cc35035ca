#pragma once

#include "CliCommand.h"

// scale-cli upload (--cloud | --server) and register-device: the upload menu's work without
// questions. Exit status 0 when everything was accepted, 1 on any failure.
QList<CliCommand> uploadCommands();
