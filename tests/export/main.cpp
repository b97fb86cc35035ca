/*
 * Runs the export and test-data suites and returns nonzero if either fails.
 */
#include <QCoreApplication>
#include <QtTest>

int runExportTests(int argc, char** argv);
int runTestDataTests(int argc, char** argv);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int status = runExportTests(argc, argv);
    status |= runTestDataTests(argc, argv);
    return status;
}
