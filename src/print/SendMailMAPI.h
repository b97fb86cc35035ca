#pragma once

#include <QString>

// Hands a mail to the desktop's mail program (xdg-email), which shows it for the user to complete
// and send. Returns 0 when it was handed over, −1 when no mail program can be started, otherwise
// the mail program's exit status; every result but 0 shows the error box "Fehler beim Versenden der
// eMail: (result)!!". Empty texts are left out. The mail program fills in the sender itself and takes
// bare addresses, so only the recipient's address is handed on, no names.
int SendMailMAPI(const QString& Subject, const QString& Body, const QString& FileName,
                 const QString& SenderName, const QString& SenderEMail, const QString& RecepientName,
                 const QString& RecepientEMail);
