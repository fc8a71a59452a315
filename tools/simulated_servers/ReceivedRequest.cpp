/*
 * Turns a Qt server request into a plain value that outlives it. From copies the method, path,
 * headers and body, then picks a decoder by content type: urlencoded bodies fill Form, multipart
 * bodies are cut at their boundary into Form and Files. Other types leave both empty, with the
 * bytes still in Body.
 */
#include "tools/simulated_servers/ReceivedRequest.h"

#include <QHttpServerRequest>
#include <QMetaEnum>
#include <QRegularExpression>

namespace {

// The first match wins when a name is repeated. The comparison is case-sensitive, and an absent
// field looks the same as an empty one.
QString FieldValue(const UrlEncoding::TFields& fields, const QString& name) {
    for (const auto& [key, value] : fields)
        if (key == name)
            return value;
    return {};
}

QByteArray MethodName(QHttpServerRequest::Method method) {
    // The enum's key "Get" becomes "GET"; a value without a key, such as a combination of flags,
    // becomes "UNKNOWN".
    const char* name = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method));
    return QByteArray(name != nullptr ? name : "Unknown").toUpper();
}

// A parameter of a Content-Type or Content-Disposition header, quoted or not.
QByteArray HeaderParameter(const QByteArray& header, const QString& name) {
    // The name must start the header or follow a semicolon, so asking for "name" does not match
    // inside "filename=".
    const QRegularExpression pattern(
        QStringLiteral("(?:^|;)\\s*%1=(?:\"([^\"]*)\"|([^;\\s]*))").arg(QRegularExpression::escape(name)),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(QString::fromUtf8(header));
    if (!match.hasMatch())
        return {};
    return (match.capturedLength(1) > 0 ? match.captured(1) : match.captured(2)).toUtf8();
}

void ParseMultipart(const QByteArray& body, const QByteArray& boundary, TReceivedRequest& request) {
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        const qsizetype partStart = at + delimiter.size();
        // Two dashes after the delimiter mark the end of the whole body.
        if (body.mid(partStart, 2) == "--")
            return;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", partStart);
        const qsizetype next = body.indexOf("\r\n" + delimiter, partStart);
        // A part that is cut off or has no header end stops the parsing; the parts before it are
        // kept.
        if (headersEnd < 0 || next < 0 || headersEnd > next)
            return;
        QByteArray disposition, contentType;
        for (const QByteArray& line : body.mid(partStart, headersEnd - partStart).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = line.left(colon).trimmed().toLower();
            if (name == "content-disposition")
                disposition = line.mid(colon + 1).trimmed();
            else if (name == "content-type")
                contentType = line.mid(colon + 1).trimmed();
        }
        // The line break before the next delimiter belongs to the delimiter, so it is left out of
        // the content, which may be binary.
        const QByteArray content = body.mid(headersEnd + 4, next - headersEnd - 4);
        const QString fieldName = QString::fromUtf8(HeaderParameter(disposition, "name"));
        if (disposition.contains("filename="))
            request.Files.append({fieldName, QString::fromUtf8(HeaderParameter(disposition, "filename")),
                                  content, contentType});
        else
            request.Form.append({fieldName, QString::fromUtf8(content)});
        // Skips that line break, so at points to the delimiter itself again.
        at = next + 2;
    }
}

} // namespace

QString TReceivedRequest::QueryValue(const QString& name) const {
    return FieldValue(Query, name);
}

QString TReceivedRequest::FormValue(const QString& name) const {
    return FieldValue(Form, name);
}

TReceivedRequest TReceivedRequest::From(const QHttpServerRequest& source) {
    TReceivedRequest request;
    request.Method = MethodName(source.method());
    request.Path = source.url().path();
    // Still encoded, so that a "%26" within a value is not taken for the "&" between fields.
    request.Query = UrlEncoding::DecodeFields(source.url().query(QUrl::FullyEncoded));
    request.Headers = source.headers();
    request.Body = source.body();
    const QByteArray contentType = request.Header("Content-Type");
    if (contentType.startsWith("application/x-www-form-urlencoded"))
        request.Form = UrlEncoding::DecodeFields(QString::fromLatin1(request.Body));
    else if (contentType.startsWith("multipart/form-data"))
        ParseMultipart(request.Body, HeaderParameter(contentType, "boundary"), request);
    return request;
}
