#pragma once

#include "ScaleSimulator.h"
#include "TempProgramHome.h"

// The simulated bird scale on a pseudo-terminal, bound as COM<com> in the port map of a program
// home, as a test needs it to read a scale the way the program finds one. Answers leave as fast as
// the line takes them (no wire pacing). Link the test with korva_scalesim.
class SimulatedScale
{
public:
    // How settings.ini names the scale's port: as the user picks it, as the port search writes it,
    // or not at all (the test names the port itself).
    enum class Setting { ComName, BareNumber, Untouched };

    explicit SimulatedScale(const TempProgramHome& home, ScaleSim::ScaleState state = {}, int com = 7,
                            Setting setting = Setting::ComName)
        : sim(std::move(state))
    {
        sim.setBaud(0);
        sim.setPortMap(home.filePath(QStringLiteral("comports.ini")), com);
        if (setting == Setting::ComName)
            home.settings().setComPort(QStringLiteral("COM%1").arg(com));
        else if (setting == Setting::BareNumber)
            home.settings().setComPort(QString::number(com));
    }

    // False with sim.errorString() when the system has no pseudo-terminal to give.
    bool start() { return sim.start(); }

    ScaleSim::ScaleSimulator sim;
};
