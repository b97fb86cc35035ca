#pragma once

class QCommandLineParser;
class QCoreApplication;

namespace ScaleSim {

// scale-sim --balance: the simulated chick balance instead of the bird scale.
int runBalance(QCoreApplication& app, const QCommandLineParser& parser);

} // namespace ScaleSim
