#pragma once

#include "core/DialogService.h"

#include <QHash>
#include <QList>
#include <QQueue>
#include <QString>
#include <optional>

// Answers the program's questions in tests: every request is recorded (kind, title, text, button
// captions) and answered from a script. With the script empty, a message gets its default button
// (as a user who presses Enter) and an input box is cancelled. Installs itself for its lifetime.
class DialogResponder : public DialogService
{
public:
    DialogResponder();
    ~DialogResponder() override;

    void answer(int modalResult) { m_results.enqueue(modalResult); }
    // Answers every question with this id (see DialogRequest::id) the same way, before the queue.
    void answerFor(const QString& id, int modalResult) { m_byId.insert(id, modalResult); }
    // Answers input boxes with this id from the list in turn; past its end they are cancelled.
    void answerTextsFor(const QString& id, const QStringList& texts) { m_textsById.insert(id, texts); }
    QList<DialogRequest> requestsWithId(const QString& id) const;
    void answerText(const QString& text) { m_texts.enqueue({true, text}); }
    void cancelText() { m_texts.enqueue({false, {}}); }
    // Answers for several input boxes in turn; std::nullopt cancels that box.
    void answerTexts(const QList<std::optional<QString>>& answers)
    {
        for (const auto& a : answers)
            a ? answerText(*a) : cancelText();
    }
    void answerFile(const QString& path) { m_files.enqueue(path); }

    const QList<DialogRequest>& requests() const { return m_requests; }
    QStringList texts() const;
    void clear() { m_requests.clear(); }

    int showMessage(const DialogRequest& request) override;
    bool askText(const DialogRequest& request, QString& text) override;
    QString askFileName(const DialogRequest& request) override;

private:
    DialogService* m_previous;
    QList<DialogRequest> m_requests;
    QQueue<int> m_results;
    QQueue<std::pair<bool, QString>> m_texts;
    QQueue<QString> m_files;
    QHash<QString, int> m_byId;
    QHash<QString, QStringList> m_textsById;
};
