#pragma once
// The JSON answers of the central service and the company gateway, built from the demo world.
// Pure functions of their inputs; any thread.

#include "tools/demo_world/DemoWorld.h"

#include <QByteArray>

// "login/validateuser": the account's data and token, or an empty token when the log-in is refused.
// `versaoLista` is the version stamp of the company list ("UPDATE_RE"): a device whose stored
// stamp differs fetches the list again.
QByteArray DemoLoginAnswer(const TDemoAccount* conta, const QString& versaoLista);
// "fabricas/listar_mobile": the companies of the account, each with the gateway address that
// `gateway` gives for its key.
QByteArray DemoCompanyList(const TDemoWorld& world, const TDemoAccount& conta,
                           const std::function<QString(const TDemoCompany&)>& gateway);
// The catalogue update document: every array of the company, or, when `completo` is false (nothing
// changed since the dates the device sent), the dated arrays empty and the undated ones (whole tables
// the device empties before importing them: config, representatives, payment terms, ...) whole.
QByteArray DemoUpdateDocument(const TDemoWorld& world, const TDemoCompany& empresa, const TDemoCRC& crc,
                              bool completo);
// The dates of the update document, "dd.MM.yyyy HH:mm:ss".
QString DemoDateText(const QDateTime& moment);
