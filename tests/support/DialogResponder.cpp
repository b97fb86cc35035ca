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

int DialogResponder::showMessage(const DialogRequest& request)
{
    m_requests.append(request);
    if (!m_results.isEmpty())
        return m_results.dequeue();
    return request.buttons.isEmpty() ? mrOk : request.buttons.first().result;
}

bool DialogResponder::askText(const DialogRequest& request, QString& text)
{
    m_requests.append(request);
    if (m_texts.isEmpty())
        return false;
    const auto [ok, answer] = m_texts.dequeue();
    if (ok)
        text = answer;
    return ok;
}

QString DialogResponder::askFileName(const DialogRequest& request)
{
    m_requests.append(request);
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}
