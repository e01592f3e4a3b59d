#include "TCupsRequest.h"

namespace {

constexpr int kConnectMs = 5000;

// Asked by libcups every tenth of a second the service stays silent.
int KeepWaiting(http_t*, void* data)
{
    const auto* patience = static_cast<const TPatience*>(data);
    if (patience->call && patience->call->Abandoned()) return 0;
    return TCupsClock::now() < patience->deadline ? 1 : 0;
}

}  // namespace

TConnection::TConnection(TPatience patience) : patience_(patience)
{
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, nullptr);
    if (http_) httpSetTimeout(http_, 0.1, KeepWaiting, &patience_);
}

TConnection::~TConnection()
{
    if (http_) httpClose(http_);
}

QByteArray QueueUri(const char* queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", queue);
    return uri;
}

QByteArray JobUri(int job)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
    return uri;
}

TAnswer AnswerTo(http_t* http, ipp_t* response)
{
    // An answer carries its own status. Where libcups keeps no response (it drops one that refuses,
    // and turns an answer of HTTP alone into a status), the HTTP status says the service answered,
    // and libcups's last status is this answer's. A connection that broke, or that was given up on,
    // leaves no HTTP status (or a Continue), and libcups's last status may be an earlier request's.
    const QString words = QString::fromUtf8(cupsLastErrorString());
    if (response) return {true, ippGetStatusCode(response), words};
    if (httpGetStatus(http) >= HTTP_STATUS_OK) return {true, cupsLastError(), words};
    return {};
}

QString Reason(const TAnswer& answer)
{
    if (!answer.answered) return QStringLiteral("打印服务中途断开了连接");
    switch (answer.status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: return QStringLiteral("打印机不接受打印任务");
    case IPP_STATUS_ERROR_NOT_FOUND: return QStringLiteral("打印机已不存在");
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED: return QStringLiteral("没有使用该打印机的权限");
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED: return QStringLiteral("打印机不能打印PDF文档");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: return QStringLiteral("无法连接打印服务");
    default: return QStringLiteral("打印服务出错（%1）").arg(answer.words);
    }
}
