#include <QCoreApplication>

int runLineSettingsTest(int argc, char* argv[]);
int runSerialPortListTest(int argc, char* argv[]);
int runTsb_comTest(int argc, char* argv[]);

int main(int argc, char* argv[])
{
    // QTRY_ waits run the event loop, which wants an application object.
    QCoreApplication app(argc, argv);
    int failures = 0;
    for (const auto run : {runLineSettingsTest, runSerialPortListTest, runTsb_comTest})
        failures += run(argc, argv);
    return failures;
}
