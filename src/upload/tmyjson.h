#pragma once

#include "JsonNode.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class tmyjsonlist;

// One JSON object: builds the payloads for the cloud service and reads its answers. Members keep
// the order they were added in, and a second member of the same name is a second member. Getters
// raise a KorvaError with a German text followed by the key; the "try" getters and the tests
// (jsonExists, ...) never raise.
//
// Ownership: a document owns its object (freejson) until it hands it to another document or list;
// the node then lives on inside the receiver and the wrapper may still be freed by its creator.
class tmyjson
{
public:
    tmyjson();
    explicit tmyjson(const QString& text);
    // A wrapper on a node that lives elsewhere (newLevel, list items); it never owns it.
    static tmyjson view(std::shared_ptr<JsonNode> node);

    tmyjson(tmyjson&&) noexcept = default;
    tmyjson& operator=(tmyjson&&) noexcept = default;
    tmyjson(const tmyjson&) = delete;
    tmyjson& operator=(const tmyjson&) = delete;

    // Replaces the content by the object read from `s`. Not valid JSON: the document is left
    // without content, so every getter fails with its "unknown" error. Valid JSON that is no
    // object: raises.
    void parse(const QString& s);
    QString ToString() const;
    tmyjson Clone() const;

    const std::shared_ptr<JsonNode>& obj() const { return m_obj; }
    bool freejson() const { return m_freejson; }
    void setObj(std::shared_ptr<JsonNode> o);
    void setNotFreeJson() { m_freejson = false; }

    bool isEmpty() const;
    QStringList getKeys() const;

    bool jsonExists(const QString& key) const;
    bool stringExists(const QString& key) const;
    bool booleanExists(const QString& key) const;
    bool ListExists(const QString& key) const;
    bool isNull(const QString& key) const;

    QString getString(const QString& key) const;
    qint64 getInteger(const QString& key) const;
    double getDouble(const QString& key) const;
    double getFloat(const QString& key) const { return getDouble(key); }
    bool getBoolean(const QString& key) const;
    QDateTime getDatetimeMysql(const QString& key) const;
    tmyjson getJson(const QString& key) const;
    tmyjsonlist getList(const QString& key) const;
    tmyjsonlist getListCopy(const QString& key) const;

    bool tryGetString(const QString& key, QString& value) const;
    bool tryGetInteger(const QString& key, qint64& value) const;
    bool tryGetDouble(const QString& key, double& value) const;
    bool tryGetFloat(const QString& key, double& value) const { return tryGetDouble(key, value); }
    bool tryGetBoolean(const QString& key, bool& value) const;
    bool tryGetJson(const QString& key, tmyjson& value) const;
    bool tryGetList(const QString& key, tmyjsonlist& value) const;

    void addInt(const QString& key, qint64 i);
    void addDouble(const QString& key, double d);
    void addString(const QString& key, const QString& s);
    void addBoolean(const QString& key, bool b);
    void addDate(const QString& key, const QDate& d);
    void addDatetimeMySQL(const QString& key, const QDateTime& d);
    void addDatetimeDE(const QString& key, const QDateTime& d);
    void addDatetimeUTC(const QString& key, const QDateTime& d);
    void addIntArray(const QString& key, const QList<qint64>& values);
    void addIntToArray(const QString& key, qint64 i);
    void addVariant(const QString& key, const QVariant& v);
    void addJson(const QString& key, tmyjson& j);
    void addJson(const tmyjson& j);
    tmyjson newLevel(const QString& key);
    void addList(const QString& key, tmyjsonlist& list);
    void addToList(tmyjsonlist& list);

    void updateInt(const QString& key, qint64 i);
    void updateString(const QString& key, const QString& s);
    void updateBoolean(const QString& key, bool b);

private:
    friend class tmyjsonlist;

    JsonNode& node();
    void append(const QString& key, std::shared_ptr<JsonNode> value);
    void removeFirst(const QString& key);
    // Takes the node of a wrapper that is handed to a container: refuses a node already handed over
    // elsewhere or one the container lies inside of.
    std::shared_ptr<JsonNode> takeOver(const JsonNode& container, const QString& what);

    std::shared_ptr<JsonNode> m_obj;
    bool m_freejson = true;
};
