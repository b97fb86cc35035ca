#pragma once

#include "DialogService.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The message dialog every window uses (`MyMessageDlg` and its shortcuts), the plain message box
// and the text input box. Titles and captions are translated through the function the window
// hands in; windows differ only in font size and in which texts they translate, so they share
// this one class with a style each.
class MessageDialogs
{
public:
    using Translate = std::function<QString(const QString&)>;

    struct Style
    {
        int fontSize = 10;
        bool translateTitles = true;
        bool translateOkCaption = true;
    };

    explicit MessageDialogs(Translate translate, Style style);
    explicit MessageDialogs(Translate translate) : MessageDialogs(std::move(translate), Style{}) {}

    // Buttons are shown in their standard order; the i-th of them gets the i-th text of `captions`.
    // `id` names the question for unattended answers (see DialogRequest::id); `defaultButton` is
    // the one Enter presses (none: the first).
    int MyMessageDlg(const QString& Msg, MsgType DlgTypt, QList<MsgButton> Button,
                     const QStringList& Caption = {}, const QString& id = {},
                     std::optional<MsgButton> defaultButton = std::nullopt) const;
    int MyMessageDlgYN(const QString& Msg, const QString& id = {},
                       MsgButton defaultButton = MsgButton::Yes) const;
    int MyMessageDlgOK(const QString& Msg, MsgType DlgTypt, const QString& id = {}) const;
    // The larger variant for long texts (counters, lists).
    int LargeMessageDlg(const QString& Msg, MsgType DlgTypt, QList<MsgButton> Button,
                        const QStringList& Caption = {}) const;
    // A plain message box with one OK button and the application's title, for driver texts.
    void ShowMessage(const QString& text) const;
    // The application's default error box for errors no operation handled.
    void ShowError(const QString& text) const;

    // Input box: only OK returns true and hands back the edited text; otherwise `text` stays.
    bool InputTextDlg(const QString& caption, const QString& prompt, QString& text,
                      const QString& id = {}) const;

private:
    DialogRequest messageRequest(const QString& Msg, MsgType DlgTypt, QList<MsgButton> Button,
                                 const QStringList& Caption, const QString& id) const;
    QString tr(const QString& text) const;

    Translate m_translate;
    Style m_style;
};
