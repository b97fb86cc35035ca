/*
 * Holds one JSON array node and moves objects in and out of it: add takes a document's object over
 * into the array and sets its parent, item returns a view on an object element, and helpSetParent
 * records the owning document.
 */
#include "tmyjsonlist.h"

#include "core/KorvaError.h"
#include "tmyjson.h"

tmyjsonlist::tmyjsonlist() : m_arr(JsonNode::array()) {}

void tmyjsonlist::clear()
{
    m_arr->elements.clear();
}

void tmyjsonlist::setArr(std::shared_ptr<JsonNode> a)
{
    // A null argument is replaced by a new empty array, so Count, clear and item always have an
    // array to work on.
    m_arr = a ? std::move(a) : JsonNode::array();
}

void tmyjsonlist::helpSetParent(const tmyjson& doc)
{
    m_parent = doc.obj().get();
    // An array that belongs to a document is freed with it.
    m_freelist = false;
}

void tmyjsonlist::add(tmyjson& doc)
{
    std::shared_ptr<JsonNode> node =
        doc.takeOver(*m_arr, QStringLiteral("Json kann nicht hinzugefügt werden! "));
    node->parent = m_arr;
    m_arr->elements.push_back(std::move(node));
}

tmyjson tmyjsonlist::item(int i) const
{
    // A negative index, an index past the end and a non-object element all raise the same error
    // naming i.
    if (i < 0 || i >= Count() || m_arr->elements[size_t(i)]->kind != JsonNode::Kind::Object)
        throw KorvaError(QStringLiteral("Unbekannte Liste ") + QString::number(i));
    return tmyjson::view(m_arr->elements[size_t(i)]);
}
