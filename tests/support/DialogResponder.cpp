/*
 * Stands in for the program's dialogs during a test. It records every request and answers it from
 * scripted queues and per-id tables. The constructor installs the object as the active
 * DialogService, and the destructor puts back the service that was there before, so responders can
 * nest and must be destroyed in reverse order.
 */
#include "DialogResponder.h"

DialogResponder::DialogResponder() : m_previous(DialogService::install(this)) {}

DialogResponder::~DialogResponder()
{
    DialogService::install(m_previous);
}

QStringList DialogResponder::texts() const
{
    QStringList all;
    for (const DialogRequest& r : m_requests)
        all << r.text;
    return all;
}

QList<DialogRequest> DialogResponder::requestsWithId(const QString& id) const
{
    QList<DialogRequest> matching;
    for (const DialogRequest& r : m_requests)
        if (r.id == id)
            matching << r;
    return matching;
}

// A message is answered in this order: a fixed answer for its id, then the next queued result,
// then the default button. With no buttons the answer is mrOk. The request is recorded in every
// case.
int DialogResponder::showMessage(const DialogRequest& request)
{
    // Setting KORVA_TRACE_DIALOGS logs each dialog's id and the first 60 characters of its text.
    if (qEnvironmentVariableIsSet("KORVA_TRACE_DIALOGS"))
        qInfo("dialog %s: %s", qPrintable(request.id), qPrintable(request.text.left(60)));
    m_requests.append(request);
    if (m_byId.contains(request.id))
        return m_byId.value(request.id);
    if (!m_results.isEmpty())
        return m_results.dequeue();
    return request.buttons.isEmpty() ? mrOk : request.buttons[request.defaultIndex()].result;
}

bool DialogResponder::askText(const DialogRequest& request, QString& text)
{
    m_requests.append(request);
    // Once an id has a list, that list alone answers the id: an exhausted list cancels the box
    // rather than falling through to the general queue.
    if (m_textsById.contains(request.id)) {
        QStringList& texts = m_textsById[request.id];
        if (texts.isEmpty())
            return false;
        text = texts.takeFirst();
        return true;
    }
    if (m_texts.isEmpty())
        return false;
    const auto [ok, answer] = m_texts.dequeue();
    // A cancelled entry leaves the caller's text unchanged.
    if (ok)
        text = answer;
    return ok;
}

QString DialogResponder::askFileName(const DialogRequest& request)
{
    m_requests.append(request);
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}
