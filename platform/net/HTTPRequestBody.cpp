/*
 * Turns a request's fields, files or raw bytes into one body and the content type that goes with
 * it. EncodeRequestBody chooses the form: files lead to Multipart, form fields alone to
 * urlencoding, and with neither the request's own bytes pass through. Multipart writes fields
 * before files, all through one local helper, so each part is delimited in the same way.
 */
#include "platform/net/HTTPRequestBody.h"

#include <QRandomGenerator>

namespace {

QByteArray QuotedFormName(const QString& name) {
    // Quotes and line breaks would end the header value early.
    QByteArray utf8 = name.toUtf8();
    utf8.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + utf8 + '"';
}

QByteArray NewBoundary() {
    // 128 random bits: no file's bytes will hold it by chance.
    QByteArray bits(16, Qt::Uninitialized);
    // Four 32-bit words fill the 16 bytes exactly.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bits.data()), 4);
    return "----SarvelinkoFormBoundary" + bits.toHex();
}

THTTPRequestBody Multipart(const THTTPRequest& request) {
    const QByteArray boundary = NewBoundary();
    QByteArray data;
    const auto part = [&](const QByteArray& headers, const QByteArray& content) {
        // The blank line ends the part's headers; the CR LF after the content belongs to the next
        // delimiter, not to the data.
        data += "--" + boundary + "\r\n" + headers + "\r\n\r\n" + content + "\r\n";
    };
    for (const auto& [name, value] : request.Form)
        part("Content-Disposition: form-data; name=" + QuotedFormName(name), value.toUtf8());
    for (const THTTPFile& file : request.Files) {
        QByteArray contentType = file.ContentType;
        // A line break left here would start another header line in the part.
        contentType.replace('\r', ' ').replace('\n', ' ');
        part("Content-Disposition: form-data; name=" + QuotedFormName(file.FieldName) +
                 "; filename=" + QuotedFormName(file.FileName) + "\r\nContent-Type: " + contentType,
             file.Data);
    }
    data += "--" + boundary + "--\r\n";
    return {"multipart/form-data; boundary=" + boundary, data};
}

} // namespace

THTTPRequestBody EncodeRequestBody(const THTTPRequest& request) {
    if (!request.Files.isEmpty())
        return Multipart(request);
    if (!request.Form.isEmpty())
        return {"application/x-www-form-urlencoded", UrlEncoding::EncodeFields(request.Form).toLatin1()};
    return {request.ContentType, request.Body};
}
