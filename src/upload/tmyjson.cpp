/*
 * Wraps a JsonNode object tree with getters, try-getters and adders used for the cloud payloads.
 * Reading looks a key up through JsonNode::member and accepts a number wherever a string is asked
 * for, through its scalar text, so the text-based readers take "42" and 42 alike. Adding appends
 * members and sets each child's weak parent link. addJson, addList and newLevel share nodes
 * between wrappers, and m_freejson with takeOver, together with the list's m_parent, keeps one
 * node from being attached to two containers. getJson and getListCopy return deep copies, while
 * getList and tryGetList share the member's array.
 */
#include "tmyjson.h"

#include "core/KorvaError.h"
#include "tmyjsonlist.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

[[noreturn]] void raise(const QString& text)
{
    throw KorvaError(text);
}

QString unknownKey(const QString& key)
{
    return QStringLiteral("Unbekannter Key ") + key;
}

bool parseInteger(const QString& text, qint64& value)
{
    bool ok = false;
    // Base 10 only: texts such as "4.2" or "1e3" fail.
    value = text.toLongLong(&ok, 10);
    return ok;
}

} // namespace

// A new document owns an empty object.
tmyjson::tmyjson() : m_obj(JsonNode::object()) {}

tmyjson::tmyjson(const QString& text)
{
    parse(text);
}

tmyjson tmyjson::view(std::shared_ptr<JsonNode> node)
{
    tmyjson j;
    j.m_obj = std::move(node);
    // A view never hands its node over, because takeOver refuses a wrapper that is not free.
    j.m_freejson = false;
    return j;
}

void tmyjson::parse(const QString& s)
{
    // A null root from text that is not JSON leaves the document without content but still marked
    // as the owner.
    std::shared_ptr<JsonNode> root = parseJsonText(s.toUtf8());
    m_freejson = true;
    if (root && root->kind != JsonNode::Kind::Object) {
        // The content is dropped before raising, so a failed parse never keeps the old object.
        m_obj.reset();
        raise(QStringLiteral("Invalid class typecast"));
    }
    m_obj = std::move(root);
}

QString tmyjson::ToString() const
{
    return m_obj ? m_obj->toText() : QString();
}

tmyjson tmyjson::Clone() const
{
    // Going through text means the clone shares no node with this document and owns its own
    // object.
    return tmyjson(ToString());
}

void tmyjson::setObj(std::shared_ptr<JsonNode> o)
{
    m_obj = std::move(o);
}

JsonNode& tmyjson::node()
{
    // A document left without content by a failed parse starts a new object when written to.
    if (!m_obj)
        m_obj = JsonNode::object();
    return *m_obj;
}

bool tmyjson::isEmpty() const
{
    // A document without content counts as empty, just like {}.
    return !m_obj || m_obj->members.empty();
}

QStringList tmyjson::getKeys() const
{
    QStringList keys;
    if (m_obj)
        for (const auto& member : m_obj->members)
            keys << member.first;
    return keys;
}

namespace {

const JsonNode* find(const std::shared_ptr<JsonNode>& obj, const QString& key)
{
    return obj ? obj->member(key) : nullptr;
}

} // namespace

bool tmyjson::jsonExists(const QString& key) const
{
    const JsonNode* m = find(m_obj, key);
    return m && m->kind == JsonNode::Kind::Object;
}

bool tmyjson::stringExists(const QString& key) const
{
    const JsonNode* m = find(m_obj, key);
    // A number counts as a string, because getString returns its scalar text.
    return m && (m->kind == JsonNode::Kind::String || m->isNumber());
}

bool tmyjson::booleanExists(const QString& key) const
{
    const JsonNode* m = find(m_obj, key);
    return m && (m->kind == JsonNode::Kind::True || m->kind == JsonNode::Kind::False);
}

bool tmyjson::ListExists(const QString& key) const
{
    const JsonNode* m = find(m_obj, key);
    return m && m->kind == JsonNode::Kind::Array;
}

bool tmyjson::isNull(const QString& key) const
{
    const JsonNode* m = find(m_obj, key);
    // Unlike the other tests, a missing key raises here instead of giving false.
    if (!m)
        raise(unknownKey(key));
    return m->kind == JsonNode::Kind::Null;
}

QString tmyjson::getString(const QString& key) const
{
    QString value;
    if (!tryGetString(key, value))
        raise(unknownKey(key));
    return value;
}

qint64 tmyjson::getInteger(const QString& key) const
{
    qint64 value = 0;
    // A string "12" reads as 12, while a string "12.5" raises with the getInteger message.
    if (!parseInteger(getString(key), value))
        raise(QStringLiteral("Fehlermeldung getInteger ") + key);
    return value;
}

double tmyjson::getDouble(const QString& key) const
{
    const JsonNode* m = find(m_obj, key);
    // This check comes first, so a missing or non-scalar member reports "Unbekannter Key" and not
    // the parse message.
    if (!m || !(m->kind == JsonNode::Kind::String || m->isNumber()))
        raise(unknownKey(key));
    double value = 0;
    if (!tryGetDouble(key, value))
        raise(QStringLiteral("Fehlermeldung getDouble ") + key);
    return value;
}

bool tmyjson::getBoolean(const QString& key) const
{
    const JsonNode* m = find(m_obj, key);
    if (m && m->kind == JsonNode::Kind::True)
        return true;
    if (m && m->kind == JsonNode::Kind::False)
        return false;
    // When the member is neither true nor false, 1 or "1" gives true, any other integer false, and
    // anything else raises.
    return getInteger(key) == 1;
}

QDateTime tmyjson::getDatetimeMysql(const QString& key) const
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{1,4})-(\d{1,2})-(\d{1,2})\s+(\d{1,2}):(\d{1,2}):(\d{1,2})\s*$)"));
    const QRegularExpressionMatch m = form.match(getString(key));
    QDateTime value;
    if (m.hasMatch())
        value = QDateTime(QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
                          QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()));
    if (!value.isValid())
        raise(QStringLiteral("Fehlermeldung getDatetimeMysql ") + key);
    return value;
}

tmyjson tmyjson::getJson(const QString& key) const
{
    tmyjson value;
    // The result is a deep copy, so changing it leaves this document untouched.
    if (!tryGetJson(key, value))
        raise(unknownKey(key));
    return value;
}

tmyjsonlist tmyjson::getList(const QString& key) const
{
    tmyjsonlist value;
    if (!tryGetList(key, value))
        raise(QStringLiteral("Unbekannte Liste ") + key);
    return value;
}

tmyjsonlist tmyjson::getListCopy(const QString& key) const
{
    const JsonNode* m = find(m_obj, key);
    if (!m || m->kind != JsonNode::Kind::Array)
        raise(QStringLiteral("Unbekannte Liste ") + key);
    tmyjsonlist copy;
    // A deep copy, unlike getList, which shares the member's array.
    copy.m_arr = m->deepCopy();
    return copy;
}

bool tmyjson::tryGetString(const QString& key, QString& value) const
{
    const JsonNode* m = find(m_obj, key);
    if (!m || !(m->kind == JsonNode::Kind::String || m->isNumber()))
        return false;
    value = m->scalarText();
    return true;
}

bool tmyjson::tryGetInteger(const QString& key, qint64& value) const
{
    QString text;
    qint64 parsed = 0;
    if (!tryGetString(key, text) || !parseInteger(text, parsed))
        return false;
    value = parsed;
    return true;
}

bool tmyjson::tryGetDouble(const QString& key, double& value) const
{
    const JsonNode* m = find(m_obj, key);
    if (!m)
        return false;
    // A JSON number always uses "."; only a string is written in the user's own format.
    if (m->kind == JsonNode::Kind::Integer) {
        value = double(m->integer);
        return true;
    }
    if (m->kind == JsonNode::Kind::Real) {
        value = m->real;
        return true;
    }
    if (m->kind != JsonNode::Kind::String)
        return false;
    bool ok = false;
    // The user's locale is tried first, so "1,5" reads as 1.5 under a German locale; the C locale
    // then takes "1.5".
    double parsed = QLocale().toDouble(m->text.trimmed(), &ok);
    if (!ok)
        parsed = QLocale::c().toDouble(m->text.trimmed(), &ok);
    if (ok)
        value = parsed;
    return ok;
}

bool tmyjson::tryGetBoolean(const QString& key, bool& value) const
{
    const JsonNode* m = find(m_obj, key);
    if (m && (m->kind == JsonNode::Kind::True || m->kind == JsonNode::Kind::False)) {
        value = m->kind == JsonNode::Kind::True;
        return true;
    }
    qint64 i = 0;
    if (!tryGetInteger(key, i))
        return false;
    // An integer 1 or "1" gives true; any other integer gives false.
    value = i == 1;
    return true;
}

bool tmyjson::tryGetJson(const QString& key, tmyjson& value) const
{
    const JsonNode* m = find(m_obj, key);
    if (!m || m->kind != JsonNode::Kind::Object)
        return false;
    value = tmyjson();
    value.m_obj = m->deepCopy();
    return true;
}

bool tmyjson::tryGetList(const QString& key, tmyjsonlist& value) const
{
    if (!m_obj)
        return false;
    // Only the first member with this name is examined; if it is not an array, the search ends
    // with false even when a later member would match.
    for (const auto& [name, member] : m_obj->members) {
        if (name != key)
            continue;
        if (member->kind != JsonNode::Kind::Array)
            return false;
        value = tmyjsonlist();
        // The list shares the member's array and records this object as its parent, so changes
        // show in this document and addList refuses the list.
        value.m_arr = member;
        value.m_freelist = false;
        value.m_parent = m_obj.get();
        return true;
    }
    return false;
}

void tmyjson::append(const QString& key, std::shared_ptr<JsonNode> value)
{
    JsonNode& n = node();
    // The parent link is weak, so the tree holds no ownership cycle.
    value->parent = n.weak_from_this();
    n.members.emplace_back(key, std::move(value));
}

void tmyjson::removeFirst(const QString& key)
{
    if (!m_obj)
        return;
    auto& members = m_obj->members;
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (it->first == key) {
            members.erase(it);
            return;
        }
    }
}

void tmyjson::addInt(const QString& key, qint64 i)
{
    append(key, JsonNode::number(i));
}

void tmyjson::addDouble(const QString& key, double d)
{
    append(key, JsonNode::number(d));
}

void tmyjson::addString(const QString& key, const QString& s)
{
    append(key, JsonNode::string(s));
}

// Booleans are written as 1 and 0, a form that getBoolean and tryGetBoolean read back.
void tmyjson::addBoolean(const QString& key, bool b)
{
    addInt(key, b ? 1 : 0);
}

void tmyjson::addDate(const QString& key, const QDate& d)
{
    addString(key, d.toString(QStringLiteral("yyyy-MM-dd")));
}

void tmyjson::addDatetimeMySQL(const QString& key, const QDateTime& d)
{
    addString(key, d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void tmyjson::addDatetimeDE(const QString& key, const QDateTime& d)
{
    addString(key, d.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
}

void tmyjson::addDatetimeUTC(const QString& key, const QDateTime& d)
{
    addString(key, d.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")));
}

void tmyjson::addIntArray(const QString& key, const QList<qint64>& values)
{
    auto array = JsonNode::array();
    for (qint64 v : values) {
        array->elements.push_back(JsonNode::number(v));
        array->elements.back()->parent = array;
    }
    append(key, std::move(array));
}

void tmyjson::addIntToArray(const QString& key, qint64 i)
{
    // A missing key starts a new array of one; an existing member that is no array raises.
    JsonNode* m = m_obj ? m_obj->member(key) : nullptr;
    if (!m) {
        addIntArray(key, {i});
        return;
    }
    if (m->kind != JsonNode::Kind::Array)
        raise(QStringLiteral("Fehlermeldung addIntToArray"));
    m->elements.push_back(JsonNode::number(i));
    m->elements.back()->parent = m->weak_from_this();
}

void tmyjson::addVariant(const QString& key, const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
        addInt(key, v.toLongLong());
        return;
    case QMetaType::ULongLong:
        // Above the signed range the value is only a number, as the reader keeps it.
        if (v.toULongLong() > quint64(INT64_MAX))
            addDouble(key, double(v.toULongLong()));
        else
            addInt(key, v.toLongLong());
        return;
    case QMetaType::Float:
    case QMetaType::Double:
        addDouble(key, v.toDouble());
        return;
    default:
        // Bool, text, date and null variants reach this branch and raise.
        raise(QStringLiteral("Unbekannter Variant Typ ") + v.toString());
    }
}

std::shared_ptr<JsonNode> tmyjson::takeOver(const JsonNode& container, const QString& what)
{
    if (!m_obj)
        m_obj = JsonNode::object();
    // A node belongs to one container only; attaching it twice, or into itself, would make the
    // document a graph that no text form can write.
    if (!m_freejson || container.isInside(m_obj.get()))
        raise(what);
    // Once handed over, the wrapper no longer owns the node, so adding it a second time raises.
    m_freejson = false;
    return m_obj;
}

void tmyjson::addJson(const QString& key, tmyjson& j)
{
    // node() runs before takeOver, so a document without content gets an object to check against.
    append(key, j.takeOver(node(), QStringLiteral("Json kann nicht hinzugefügt werden! ") + key));
}

void tmyjson::addJson(const tmyjson& j)
{
    // Copies only j's string and number members, as strings; objects, arrays, booleans and nulls
    // are skipped, and j keeps all of its nodes.
    if (!j.m_obj)
        return;
    for (const auto& [key, value] : j.m_obj->members)
        if (value->kind == JsonNode::Kind::String || value->isNumber())
            addString(key, value->scalarText());
}

tmyjson tmyjson::newLevel(const QString& key)
{
    auto level = JsonNode::object();
    // The level is appended first and returned as a view, so whatever is added to the view shows
    // in this document.
    append(key, level);
    return view(level);
}

void tmyjson::addList(const QString& key, tmyjsonlist& list)
{
    // A list that already has a parent, or one this object lies inside of, raises.
    if (list.m_parent || node().isInside(list.m_arr.get()))
        raise(QStringLiteral("Liste kann nicht hinzugefügt werden! ") + key);
    append(key, list.m_arr);
    list.m_freelist = false;
    list.m_parent = m_obj.get();
}

void tmyjson::addToList(tmyjsonlist& list)
{
    list.add(*this);
}

void tmyjson::updateInt(const QString& key, qint64 i)
{
    // Only the first member of that name is removed and the new one is appended, so an update
    // moves the key to the end of the object.
    removeFirst(key);
    addInt(key, i);
}

void tmyjson::updateString(const QString& key, const QString& s)
{
    removeFirst(key);
    addString(key, s);
}

void tmyjson::updateBoolean(const QString& key, bool b)
{
    removeFirst(key);
    addBoolean(key, b);
}
