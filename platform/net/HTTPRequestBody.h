#pragma once
// The bytes and content type of a request's body: urlencoded form fields, a multipart/form-data body
// with fields and files, or the request's own bytes. A plain function: any thread.

#include "platform/net/NetHTTPClient.h"

struct THTTPRequestBody {
    QByteArray ContentType; // empty when the request sets none
    QByteArray Data;
};

THTTPRequestBody EncodeRequestBody(const THTTPRequest& request);
