/*
 * Builds DialogRequests for the message boxes, the plain boxes and the input box and hands each to
 * DialogService::instance(), so the installed service decides how it is shown or answered.
 * messageRequest is the shared builder of the MyMessageDlg family: it sets kind, type, text, font
 * size and a title from the type, translated if the style says so, then orders and de-duplicates
 * the buttons and pairs them with captions. The shortcuts fix buttons and captions, and
 * LargeMessageDlg changes only the kind. tr hands back the text unchanged when no translate
 * function was given.
 */
#include "MessageDialogs.h"

#include <algorithm>

namespace {

// Custom has no title; the empty string stays empty.
QString typeTitle(MsgType type)
{
    switch (type) {
    case MsgType::Warning:
        return QStringLiteral("Warning");
    case MsgType::Error:
        return QStringLiteral("Error");
    case MsgType::Information:
        return QStringLiteral("Information");
    case MsgType::Confirmation:
        return QStringLiteral("Confirmation");
    case MsgType::Custom:
        break;
    }
    return {};
}

} // namespace

MessageDialogs::MessageDialogs(Translate translate, Style style)
    : m_translate(std::move(translate)), m_style(style)
{
}

QString MessageDialogs::tr(const QString& text) const
{
    // An empty std::function means no translation: the English text is shown as it is.
    return m_translate ? m_translate(text) : text;
}

DialogRequest MessageDialogs::messageRequest(const QString& Msg, MsgType DlgTypt, QList<MsgButton> Button,
                                             const QStringList& Caption, const QString& id) const
{
    DialogRequest request;
    request.id = id;
    request.kind = DialogRequest::Kind::Message;
    request.type = DlgTypt;
    request.text = Msg;
    request.fontSize = m_style.fontSize;
    const QString title = typeTitle(DlgTypt);
    request.title = m_style.translateTitles ? tr(title) : title;

    // Sorting by enum value puts buttons in MsgButton's declared order whatever order the caller
    // used, and unique drops repeats.
    std::sort(Button.begin(), Button.end());
    Button.erase(std::unique(Button.begin(), Button.end()), Button.end());
    for (qsizetype i = 0; i < Button.size(); ++i) {
        const MsgButton b = Button[i];
        // Captions are matched after sorting: buttons {No, Yes} with captions {"A", "B"} give Yes
        // "A" and No "B". Buttons beyond the captions get standardCaption.
        const QString caption = i < Caption.size() ? Caption[i] : standardCaption(b);
        request.buttons.append({b, caption, modalResultOf(b)});
    }
    return request;
}

int MessageDialogs::MyMessageDlg(const QString& Msg, MsgType DlgTypt, QList<MsgButton> Button,
                                 const QStringList& Caption, const QString& id,
                                 std::optional<MsgButton> defaultButton) const
{
    DialogRequest request = messageRequest(Msg, DlgTypt, std::move(Button), Caption, id);
    // messageRequest leaves the default empty, so only this path sets one; LargeMessageDlg always
    // has the first button as default.
    request.defaultButton = defaultButton;
    return DialogService::instance().showMessage(request);
}

int MessageDialogs::MyMessageDlgYN(const QString& Msg, const QString& id, MsgButton defaultButton) const
{
    // Yes sorts before No, so "Ja" lands on Yes and "Nein" on No. Yes is the default unless the
    // caller passes No for a question that destroys data.
    return MyMessageDlg(Msg, MsgType::Confirmation, {MsgButton::Yes, MsgButton::No},
                        {tr(QStringLiteral("Ja")), tr(QStringLiteral("Nein"))}, id, defaultButton);
}

int MessageDialogs::MyMessageDlgOK(const QString& Msg, MsgType DlgTypt, const QString& id) const
{
    const QString ok = QStringLiteral("OK");
    // The one caption goes to OK and is translated only when the style asks.
    return MyMessageDlg(Msg, DlgTypt, {MsgButton::OK}, {m_style.translateOkCaption ? tr(ok) : ok}, id);
}

int MessageDialogs::LargeMessageDlg(const QString& Msg, MsgType DlgTypt, QList<MsgButton> Button,
                                    const QStringList& Caption) const
{
    // No id and no default button: an unattended responder cannot tell these questions apart by
    // id.
    DialogRequest request = messageRequest(Msg, DlgTypt, std::move(Button), Caption, {});
    request.kind = DialogRequest::Kind::LargeMessage;
    return DialogService::instance().showMessage(request);
}

void MessageDialogs::ShowMessage(const QString& text) const
{
    DialogRequest request;
    // No title and an untranslated "OK"; the result is dropped because there is only one answer.
    request.kind = DialogRequest::Kind::Plain;
    request.type = MsgType::Custom;
    request.text = text;
    request.buttons.append({MsgButton::OK, QStringLiteral("OK"), mrOk});
    DialogService::instance().showMessage(request);
}

void MessageDialogs::ShowError(const QString& text) const
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::Plain;
    // Same as ShowMessage but typed Error, which a real dialog service can show as an error box.
    request.type = MsgType::Error;
    request.text = text;
    request.buttons.append({MsgButton::OK, QStringLiteral("OK"), mrOk});
    DialogService::instance().showMessage(request);
}

bool MessageDialogs::InputTextDlg(const QString& caption, const QString& prompt, QString& text,
                                  const QString& id) const
{
    DialogRequest request;
    request.id = id;
    request.kind = DialogRequest::Kind::InputText;
    request.title = caption;
    request.text = prompt;
    // The service receives the starting text twice, in the request and in `edited`; working on a
    // copy keeps the caller's text whole if the service writes to it and then cancels.
    request.inputText = text;
    request.okCaption = tr(QStringLiteral("OK"));
    request.cancelCaption = tr(QStringLiteral("Abbrechen"));
    QString edited = text;
    if (!DialogService::instance().askText(request, edited))
        return false;
    // Cuts the answer to maxLength, 300 by default: a 350-character answer keeps its first 300.
    text = edited.left(request.maxLength);
    return true;
}
