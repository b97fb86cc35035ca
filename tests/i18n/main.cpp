#include <QCoreApplication>

int runLangbuildTest(int argc, char* argv[]);
int runLanguageSelectionTest(int argc, char* argv[]);
int runTProtokollTest(int argc, char* argv[]);
int runTTranslatorTest(int argc, char* argv[]);
int runTranslationRowsTest(int argc, char* argv[]);

int main(int argc, char* argv[])
{
    // The SQLite driver is a plugin, which needs an application object to be found.
    QCoreApplication app(argc, argv);
    int failures = 0;
    for (const auto run : {runTTranslatorTest, runTranslationRowsTest, runTProtokollTest, runLangbuildTest,
                           runLanguageSelectionTest})
        failures += run(argc, argv);
    return failures;
}
