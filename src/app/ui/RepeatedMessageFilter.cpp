#include "RepeatedMessageFilter.h"

RepeatedMessageFilter::RepeatedMessageFilter() : m_previous(install(this)) {}

RepeatedMessageFilter::~RepeatedMessageFilter()
{
    install(m_previous);
}

int RepeatedMessageFilter::showMessage(const DialogRequest& request)
{
    if (request.buttons.size() > 1)
        return m_previous->showMessage(request);
    // The same failure may reach the plain box and the error box; its text says which it is.
    if (m_shown.contains(request.text))
        return request.buttons.isEmpty() ? int(mrOk) : request.buttons.first().result;
    m_shown.insert(request.text);
    return m_previous->showMessage(request);
}

bool RepeatedMessageFilter::askText(const DialogRequest& request, QString& text)
{
    return m_previous->askText(request, text);
}

QString RepeatedMessageFilter::askFileName(const DialogRequest& request)
{
    return m_previous->askFileName(request);
}
