#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

// One value of a JSON document. Containers hold their children by shared pointer, so a node keeps
// its address for its whole life: a wrapper that handed its node to another document can still
// reach it, and freeing wrappers in any order never frees a node twice or leaves one behind.
struct JsonNode : std::enable_shared_from_this<JsonNode>
{
    enum class Kind { Null, False, True, Integer, Real, String, Object, Array };

    explicit JsonNode(Kind k = Kind::Null) : kind(k) {}

    Kind kind;
    qint64 integer = 0;
    double real = 0;
    QString text;
    std::vector<std::pair<QString, std::shared_ptr<JsonNode>>> members; // in the order they were added
    std::vector<std::shared_ptr<JsonNode>> elements;
    // The container this node was attached to, to refuse attaching a node into its own subtree.
    std::weak_ptr<JsonNode> parent;

    static std::shared_ptr<JsonNode> object() { return std::make_shared<JsonNode>(Kind::Object); }
    static std::shared_ptr<JsonNode> array() { return std::make_shared<JsonNode>(Kind::Array); }
    static std::shared_ptr<JsonNode> string(const QString& s);
    static std::shared_ptr<JsonNode> number(qint64 i);
    static std::shared_ptr<JsonNode> number(double d);

    bool isNumber() const { return kind == Kind::Integer || kind == Kind::Real; }
    // The first member of that name, or nullptr.
    JsonNode* member(const QString& name) const;
    // The text a string or number member reads as: the string itself, or the number's digits.
    QString scalarText() const;
    std::shared_ptr<JsonNode> deepCopy() const;
    bool isInside(const JsonNode* ancestor) const;

    // The compact text form the cloud service receives.
    QString toText() const;
    void appendText(QString& out) const;
};

// Real numbers as the payloads carry them: at most 15 significant digits, "." as separator,
// "E" exponents when the decimal exponent is below -5 or at least 15.
QString jsonRealText(double value);
// A string in double quotes with the escapes the payloads use; "/" and non-ASCII stay as they are.
void appendJsonString(QString& out, const QString& s);

// Reads a whole JSON text; nullptr when it is no valid JSON (or nests deeper than any payload).
std::shared_ptr<JsonNode> parseJsonText(const QByteArray& utf8);
