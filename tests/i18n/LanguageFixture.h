#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Writes and reads language files directly, past the code under test.
class LanguageFixture
{
public:
    struct Row
    {
        QString key;
        QString original;
        QString translation;
        QString information;
        bool operator==(const Row&) const = default;
    };

    // Creates the file and the table when missing and adds `rows`.
    static void addTable(const QString& path, const QString& table, const QList<Row>& rows);
    static QMap<QString, Row> rows(const QString& path, const QString& table);
    static QStringList tables(const QString& path);
    static void exec(const QString& path, const QString& sql);
};
