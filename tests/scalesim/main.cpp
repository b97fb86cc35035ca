#include <QCoreApplication>

int runFirmwareTest(int argc, char* argv[]);
int runInputTest(int argc, char* argv[]);
int runSimulatorTest(int argc, char* argv[]);

int main(int argc, char* argv[])
{
    // Socket notifiers and timers of the simulator need an application object.
    QCoreApplication app(argc, argv);
    int failures = 0;
    for (const auto run : {runFirmwareTest, runSimulatorTest, runInputTest})
        failures += run(argc, argv);
    return failures;
}
