#include "FakeCloudService.h"

#include <httplib.h>

namespace {

// Form decoding written apart from the program's encoder, so a test compares two readings.
QMap<QString, QString> decodeForm(const QByteArray& body)
{
    // Splits the body on '&' and each pair at its first '='. A pair without '=' becomes a key with
    // a null value, because left(-1) returns the whole pair. An empty body yields one empty key
    // with a null value. For duplicate keys, insert keeps the last value.
    QMap<QString, QString> fields;
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        // The part is taken by value, so replace changes only the copy. '+' is turned into a space
        // before percent decoding, so an encoded "%2B" still comes out as a plus sign.
        const auto decode = [](QByteArray part) {
            return QString::fromUtf8(QByteArray::fromPercentEncoding(part.replace('+', ' ')));
        };
        fields.insert(decode(pair.left(eq)), eq < 0 ? QString() : decode(pair.mid(eq + 1)));
    }
    return fields;
}

} // namespace

FakeCloudService::FakeCloudService(const QString& certificate, const QString& key)
    : m_server(std::make_unique<httplib::SSLServer>(certificate.toLocal8Bit().constData(),
                                                    key.toLocal8Bit().constData()))
{
    // is_valid is false when the certificate or key file cannot be loaded, so the object is never
    // built with a server that cannot do TLS.
    if (!m_server->is_valid())
        throw std::runtime_error("the fake cloud service cannot load its certificate");
    // Lets one kept-alive connection carry practically any number of requests, so a long upload is
    // not cut off by a per-connection request limit.
    m_server->set_keep_alive_max_count(1000000);
    // Without it every answer waits for the delayed acknowledgement of the request.
    m_server->set_tcp_nodelay(true);
    // Reading the body itself lifts the library's limit on form bodies; a batch of weights is larger.
    m_server->Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res,
                                    const httplib::ContentReader& content) {
        Request r;
        // Each chunk is appended as it arrives; returning true tells the library to keep reading.
        content([&r](const char* data, size_t length) {
            r.body.append(data, qsizetype(length));
            return true;
        });
        r.path = QString::fromStdString(req.path);
        r.accept = QByteArray::fromStdString(req.get_header_value("Accept"));
        r.userAgent = QByteArray::fromStdString(req.get_header_value("User-Agent"));
        r.contentType = QByteArray::fromStdString(req.get_header_value("Content-Type"));
        r.cookie = QByteArray::fromStdString(req.get_header_value("Cookie"));
        // Decoded only after the whole body is in, since a form pair may span two chunks.
        r.fields = decodeForm(r.body);

        Answer answer;
        int index = 0;
        {
            // Handlers may run on several server threads at once. Taking the index and appending
            // under one lock keeps the recorded order equal to the index order. The script runs
            // with the lock held, so a script must not call requests() or count() on this object,
            // or it would block on the same non-recursive mutex.
            std::lock_guard lock(m_mutex);
            index = m_count++;
            if (m_recording)
                m_requests.append(r);
            if (m_script) {
                answer = m_script(r, index);
            } else {
                // The counter moves only on this default path, and before the answer is built:
                // with m_lastId starting at 1000, the first series gets LastID 1001. While a
                // script is set, m_lastId stays put.
                if (r.fields.value(QStringLiteral("procedure")) == QLatin1String("insert_testseries"))
                    ++m_lastId;
                answer = defaultAnswer(r, m_lastId);
            }
        }
        // Index 0 is the first request handled, whether or not it was recorded or scripted, so
        // only that answer sets the cookie.
        if (index == 0)
            res.set_header("Set-Cookie", "session=farm42; Path=/");
        // The provider declares 1000 bytes and returns false at once, so the library aborts the
        // response and the client sees the connection close before the promised body.
        if (answer.dropConnection) {
            // Promises a body and then hangs up.
            res.set_content_provider(1000, "application/json",
                                     [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        res.set_content(answer.body.toStdString(), answer.contentType.toStdString());
    });
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("the fake cloud service cannot listen");
    // listen_after_bind blocks in this thread until stop() is called.
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
}

FakeCloudService::~FakeCloudService()
{
    // stop() must come before join(), otherwise join would wait forever on the blocked listen.
    m_server->stop();
    m_thread.join();
}

QString FakeCloudService::baseUrl() const
{
    return QStringLiteral("https://localhost:%1/cloud/korva/public").arg(m_port);
}

void FakeCloudService::setScript(Script script)
{
    std::lock_guard lock(m_mutex);
    m_script = std::move(script);
}

// Static, so a script can fall back to it with its own id counter. It chooses by the "procedure"
// field, and any other procedure, including a missing one, gets Result 0.
FakeCloudService::Answer FakeCloudService::defaultAnswer(const Request& request, int lastId)
{
    const QString procedure = request.fields.value(QStringLiteral("procedure"));
    if (procedure == QLatin1String("insert_testseries"))
        return {QStringLiteral(R"({"Result":1,"LastID":%1,"error":""})").arg(lastId).toUtf8()};
    if (procedure == QLatin1String("insert_measurements_array"))
        return {QByteArrayLiteral(R"({"Result":1,"Error":""})")};
    if (procedure == QLatin1String("insert_device"))
        return {QByteArrayLiteral(R"({"success":true})")};
    return {QByteArrayLiteral(R"({"Result":0,"error":"unknown procedure"})")};
}

QList<FakeCloudService::Request> FakeCloudService::requests() const
{
    // Returns a copy taken under the lock, so callers can iterate while the handler keeps
    // appending.
    std::lock_guard lock(m_mutex);
    return m_requests;
}

QList<FakeCloudService::Request> FakeCloudService::requests(const QString& procedure) const
{
    QList<Request> list;
    // The lock is held only inside requests(), not while this filters the copy.
    for (const Request& r : requests())
        if (r.fields.value(QStringLiteral("procedure")) == procedure)
            list.append(r);
    return list;
}

int FakeCloudService::count() const
{
    // Counts every request handled, including those made while recording was off.
    std::lock_guard lock(m_mutex);
    return m_count;
}
