/*
 * Holds JSON values as a tree of shared nodes, writes them back in the compact text form of the
 * payloads, and builds them from text. Parsing feeds rapidjson's reader events to TreeBuilder,
 * which keeps a stack of open containers, attaches each new node to the top one and records that
 * container as the child's parent. The parent links are weak, so a child never keeps its container
 * alive, and isInside walks them upward. appendText recurses through members and elements, using
 * jsonRealText for reals and appendJsonString for strings and keys.
 */
#include "JsonNode.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::shared_ptr<JsonNode> JsonNode::string(const QString& s)
{
    auto n = std::make_shared<JsonNode>(Kind::String);
    n->text = s;
    return n;
}

std::shared_ptr<JsonNode> JsonNode::number(qint64 i)
{
    auto n = std::make_shared<JsonNode>(Kind::Integer);
    n->integer = i;
    return n;
}

std::shared_ptr<JsonNode> JsonNode::number(double d)
{
    auto n = std::make_shared<JsonNode>(Kind::Real);
    n->real = d;
    return n;
}

JsonNode* JsonNode::member(const QString& name) const
{
    // A linear search in insertion order; names need not be unique, and with duplicates the first
    // one wins.
    for (const auto& [key, value] : members)
        if (key == name)
            return value.get();
    return nullptr;
}

QString JsonNode::scalarText() const
{
    switch (kind) {
    case Kind::String:
        return text;
    case Kind::Integer:
        return QString::number(integer);
    case Kind::Real:
        return jsonRealText(real);
    // Null, booleans and containers read as an empty text.
    default:
        return {};
    }
}

std::shared_ptr<JsonNode> JsonNode::deepCopy() const
{
    // Builds the copy node by node, so the copy shares no child with the original and can be
    // attached elsewhere without moving the source.
    auto copy = std::make_shared<JsonNode>(kind);
    copy->integer = integer;
    copy->real = real;
    copy->text = text;
    copy->members.reserve(members.size());
    for (const auto& [key, value] : members) {
        copy->members.emplace_back(key, value->deepCopy());
        // Each copied child points back to the new container, not the original's, so isInside on
        // the copy walks only the copy.
        copy->members.back().second->parent = copy;
    }
    copy->elements.reserve(elements.size());
    for (const auto& e : elements) {
        copy->elements.push_back(e->deepCopy());
        copy->elements.back()->parent = copy;
    }
    return copy;
}

bool JsonNode::isInside(const JsonNode* ancestor) const
{
    // A node counts as inside itself, so attaching a container to itself is caught too.
    if (this == ancestor)
        return true;
    // lock() yields null at a root or when the parent is gone, which ends the walk.
    for (std::shared_ptr<JsonNode> n = parent.lock(); n; n = n->parent.lock())
        if (n.get() == ancestor)
            return true;
    return false;
}

QString JsonNode::toText() const
{
    QString out;
    appendText(out);
    return out;
}

void JsonNode::appendText(QString& out) const
{
    switch (kind) {
    case Kind::Null:
        out += QLatin1String("null");
        break;
    case Kind::False:
        out += QLatin1String("false");
        break;
    case Kind::True:
        out += QLatin1String("true");
        break;
    case Kind::Integer:
        out += QString::number(integer);
        break;
    case Kind::Real:
        out += jsonRealText(real);
        break;
    case Kind::String:
        appendJsonString(out, text);
        break;
    case Kind::Object: {
        out += QLatin1Char('{');
        bool first = true;
        for (const auto& [key, value] : members) {
            if (!first)
                out += QLatin1Char(',');
            first = false;
            appendJsonString(out, key);
            out += QLatin1Char(':');
            value->appendText(out);
        }
        out += QLatin1Char('}');
        break;
    }
    case Kind::Array: {
        out += QLatin1Char('[');
        bool first = true;
        for (const auto& e : elements) {
            if (!first)
                out += QLatin1Char(',');
            first = false;
            e->appendText(out);
        }
        out += QLatin1Char(']');
        break;
    }
    }
}

QString jsonRealText(double value)
{
    // JSON has no words for these; null keeps the text readable by every peer.
    if (!std::isfinite(value))
        return QStringLiteral("null");
    // Negative zero compares equal too, so no "-0" is ever written.
    if (value == 0)
        return QStringLiteral("0");
    // 15 significant digits, rounded once; the rest is placing the decimal point.
    char buf[40];
    // 1234.5 prints as 1.23450000000000e+03: one digit before the point and 14 after, 15
    // significant digits in all.
    std::snprintf(buf, sizeof buf, "%.14e", value);
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    QString digits;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            digits += QLatin1Char(*p);
    // p stands on the 'e'; atoi reads the signed exponent after it, "+03" giving 3.
    const int exponent = std::atoi(p + 1);
    // Trailing zeros go while at least one digit stays: 123450000000000 becomes 12345.
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString out = negative ? QStringLiteral("-") : QString();
    // Scientific form: 1e20 gives digits "1" and exponent 20, so "1E20"; 1.5e-7 gives "1.5E-7".
    if (exponent < -5 || exponent >= 15) {
        out += digits.left(1);
        if (digits.size() > 1)
            out += QLatin1Char('.') + digits.mid(1);
        out += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent < 0) {
        // Exponents -1 to -5: 0.000123 has exponent -4, so three zeros follow "0." before "123".
        out += QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else if (digits.size() <= exponent + 1) {
        // A whole number: 100 has digits "1" and exponent 2, so two zeros are appended.
        out += digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
        // The point falls inside the digits: 1234.5 splits into "1234" and "5".
        out += digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    }
    return out;
}

void appendJsonString(QString& out, const QString& s)
{
    static const char hex[] = "0123456789ABCDEF";
    out += QLatin1Char('"');
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        switch (u) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\b':
            out += QLatin1String("\\b");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\f':
            out += QLatin1String("\\f");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            if (u < 0x20) {
                out += QLatin1String("\\u00");
                out += QLatin1Char(hex[u >> 4]);
                out += QLatin1Char(hex[u & 0xF]);
            } else {
                out += c;
            }
        }
    }
    out += QLatin1Char('"');
}

namespace {

// Deeper than any answer of the service; keeps building, copying and freeing off the edge of the stack.
constexpr int MaxDepth = 256;

// Builds nodes from the reader's events.
class TreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder>
{
public:
    std::shared_ptr<JsonNode> root;

    bool Null() { return add(std::make_shared<JsonNode>(JsonNode::Kind::Null)); }
    bool Bool(bool b)
    {
        return add(std::make_shared<JsonNode>(b ? JsonNode::Kind::True : JsonNode::Kind::False));
    }
    bool Int(int i) { return add(JsonNode::number(qint64(i))); }
    bool Uint(unsigned u) { return add(JsonNode::number(qint64(u))); }
    bool Int64(int64_t i) { return add(JsonNode::number(qint64(i))); }
    // Beyond the 64-bit range an integer can only be kept as a real.
    bool Uint64(uint64_t u)
    {
        // Values up to INT64_MAX stay exact; larger ones keep only the precision of a double.
        return add(u <= uint64_t(INT64_MAX) ? JsonNode::number(qint64(u)) : JsonNode::number(double(u)));
    }
    bool Double(double d) { return add(JsonNode::number(d)); }
    bool String(const char* s, rapidjson::SizeType length, bool)
    {
        return add(JsonNode::string(QString::fromUtf8(s, qsizetype(length))));
    }
    bool StartObject() { return open(JsonNode::object()); }
    bool Key(const char* s, rapidjson::SizeType length, bool)
    {
        // Kept until the value after it arrives; add reads it when the top container is an object.
        m_key = QString::fromUtf8(s, qsizetype(length));
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool StartArray() { return open(JsonNode::array()); }
    bool EndArray(rapidjson::SizeType) { return close(); }

private:
    // The first value becomes the root; every later value goes into the innermost open container.
    bool add(std::shared_ptr<JsonNode> node)
    {
        if (m_stack.empty()) {
            root = std::move(node);
            return true;
        }
        JsonNode* container = m_stack.back().get();
        // The weak parent link is formed from the stack's shared pointer to the container.
        node->parent = m_stack.back();
        if (container->kind == JsonNode::Kind::Object)
            container->members.emplace_back(m_key, std::move(node));
        else
            container->elements.push_back(std::move(node));
        return true;
    }
    bool open(std::shared_ptr<JsonNode> node)
    {
        // Returning false makes rapidjson stop with an error, so parseJsonText returns nullptr for
        // nesting past 256 levels.
        if (int(m_stack.size()) >= MaxDepth)
            return false;
        // Attached to its parent before it is pushed, so it never becomes its own container.
        add(node);
        m_stack.push_back(std::move(node));
        return true;
    }
    bool close()
    {
        // rapidjson calls this only after a matching start, so the stack is not empty here.
        m_stack.pop_back();
        return true;
    }

    std::vector<std::shared_ptr<JsonNode>> m_stack;
    QString m_key;
};

} // namespace

std::shared_ptr<JsonNode> parseJsonText(const QByteArray& utf8)
{
    TreeBuilder builder;
    rapidjson::Reader reader;
    rapidjson::MemoryStream stream(utf8.constData(), size_t(utf8.size()));
    // Not the full-precision number reader: on a long mantissa with a large exponent it reads past
    // the end of its table of powers (seen by the fuzzer); the normal reader stays within a few units
    // in the last place, far below the 15 digits a real is written with.
    constexpr unsigned flags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;
    // Validating the encoding rejects malformed UTF-8 before any string reaches fromUtf8.
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(stream);
    // Any error, the depth refusal of TreeBuilder included, discards the partial tree built so
    // far.
    if (reader.Parse<flags>(input, builder).IsError())
        return nullptr;
    return builder.root;
}
