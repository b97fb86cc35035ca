#pragma once

#include "JsonNode.h"

#include <QString>
#include <memory>

class tmyjson;

// One JSON array, usually of objects. A list taken from a document with getList is a view on the
// document's array (it has the document as parent); a list attached to a document with addList
// stops owning its array. A list with a parent cannot be attached again.
class tmyjsonlist
{
public:
    tmyjsonlist();

    tmyjsonlist(tmyjsonlist&&) noexcept = default;
    tmyjsonlist& operator=(tmyjsonlist&&) noexcept = default;
    tmyjsonlist(const tmyjsonlist&) = delete;
    tmyjsonlist& operator=(const tmyjsonlist&) = delete;

    int Count() const { return int(m_arr->elements.size()); }
    void clear();
    const std::shared_ptr<JsonNode>& arr() const { return m_arr; }
    void setArr(std::shared_ptr<JsonNode> a);
    bool freelist() const { return m_freelist; }
    void setNotFreeList() { m_freelist = false; }
    const JsonNode* parent() const { return m_parent; }
    void helpSetParent(const tmyjson& doc);
    void setParent(const tmyjson& doc) { helpSetParent(doc); }
    QString ToString() const { return m_arr->toText(); }

    // Appends the document's object; the list takes it over.
    void add(tmyjson& doc);
    // A wrapper on element i when it is an object; raises "Unbekannte Liste " otherwise.
    tmyjson item(int i) const;

private:
    friend class tmyjson;

    std::shared_ptr<JsonNode> m_arr;
    bool m_freelist = true;
    const JsonNode* m_parent = nullptr;
};
